#pragma once

#include <string>

namespace tarnwick {

// Pattern tests on single texts, and the network test the checkout's screens share.
class LocalValidation {
public:
    // True when the whole text is an e-mail address whose last part has 2 to 4 letters.
    static bool isValidEmail(const std::string& testEmail);
    // True when the whole text is a PAN: five capital letters, four digits, one capital letter.
    static bool isValidPan(const std::string& testEmail);
    // Reachable now, without a connection that must first be set up.
    static bool isConnectedToNetwork();

    // True for eight or more letters and digits with at least one of each.
    bool isValidPassword(const std::string& password) const;
};

} // namespace tarnwick
