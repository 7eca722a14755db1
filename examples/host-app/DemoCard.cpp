/*
 * Chooses the scripted customer's card from one table of roads and brands, which also decides what
 * counts as a card road; a caller without a card number of its own must therefore check isCardRoad
 * before forOptions.
 */
#include "DemoCard.h"

#include "TestCards.h"

#include <map>

namespace tarnwick::demo {

namespace {
    using Outcome = sandbox::TestCards::Outcome;

    // A brand each road's cards come in.
    const std::map<std::string, std::string> roadBrands { { "debit", "rupay" }, { "credit", "visa" }, { "emi", "mastercard" } };
}

bool DemoCard::isCardRoad(const std::string& pay) { return roadBrands.contains(pay); }

DemoCard DemoCard::forOptions(const HostOptions& options)
{
    DemoCard card { options.card, options.cardName, options.cvv, options.noCvv };
    if (card.number.empty()) {
        // "cancel" and "expire" also get an approving card.
        const Outcome outcome = options.outcome == "decline" ? Outcome::decline
            : options.outcome == "back"                       ? Outcome::bankPage
                                                              : Outcome::approve;
        // For "credit" with "back" this asks for a visa card with the bankPage outcome. at()
        // throws for a road outside the table; a combination without a test card leaves the number
        // empty.
        card.number = sandbox::TestCards::number(roadBrands.at(options.pay), outcome).value_or("");
    }
    return card;
}

bool DemoCard::asksTheBank() const { return sandbox::TestCards::outcome(number) == Outcome::bankPage; }

} // namespace tarnwick::demo
