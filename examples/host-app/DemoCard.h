#pragma once

#include "HostOptions.h"

#include <string>

namespace tarnwick::demo {

// The card the scripted customer types on a card road: the number asked for, or the sandbox's test card
// of the road's brand that gives the outcome (a card the bank page asks about when the customer is to
// leave from there), with the name and CVV of the options.
struct DemoCard {
    std::string number;
    std::string name;
    std::string cvv;
    bool withoutCvv = false;

    static bool isCardRoad(const std::string& pay);
    static DemoCard forOptions(const HostOptions& options);
    // Whether the sandbox's bank page asks the customer about this card; else the gateway decides at once.
    bool asksTheBank() const;
};

} // namespace tarnwick::demo
