#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::sandbox {

// The sandbox's test cards (documented in README.md): per brand one card the gateway approves at once,
// one it declines at once, one it sends back for the customer to correct ("cardvalidation"), and one
// whose bank asks the customer on its page. Any other usable card goes to the bank page too.
class TestCards {
public:
    enum class Outcome { approve, decline, cardValidation, bankPage };

    struct Card {
        const char* brand;
        const char* number;
        Outcome outcome;
    };

    static const std::vector<Card>& table();
    static Outcome outcome(const std::string& number);
    // The table's card of `brand` with `outcome`; nothing for a brand the table does not hold.
    static std::optional<std::string> number(const std::string& brand, Outcome outcome);
};

} // namespace tarnwick::sandbox
