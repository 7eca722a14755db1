#pragma once

#include <string>
#include <string_view>

namespace tarnwick::platform {

// Text placed into an HTML page, so that no value can end an attribute or open a tag.
class HtmlEscaping {
public:
    // & < > " ' become entities; every other byte, UTF-8 included, passes unchanged.
    static std::string escaped(std::string_view text);
};

} // namespace tarnwick::platform
