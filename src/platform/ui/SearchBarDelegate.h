#pragma once

#include <string>

namespace tarnwick::platform {

class SearchBar;

// What a search bar tells as a person types into it and presses search.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;

    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*text*/) { }
    virtual void searchBarSearchButtonClicked(SearchBar&) { }
};

} // namespace tarnwick::platform
