#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tarnwick {

// The bank page's form: the values a payment screen hands over, and the self-submitting page that
// posts them to the gateway. The page is built as text, so every value is escaped for the attribute
// it lands in; the browser decodes the references and posts the values exactly as given.
class BankPage {
public:
    using Params = std::map<std::string, std::string>;

    // The 19 entries the page reads, each the caller's value or its default; fixed entries ignore the
    // caller and keys outside the list are dropped.
    static Params bankPageParams(const Params& param);
    // The 33-line page whose form posts `data` to `submitAddress` as soon as it loads.
    static std::string form(const Params& data, std::string_view submitAddress);
};

} // namespace tarnwick
