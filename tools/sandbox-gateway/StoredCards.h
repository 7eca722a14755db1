#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::sandbox {

// The cards the gateway keeps for its customers, by the customer's e-mail address, as the profile lists
// them: {"saved_card_id", "saved_card_number" (masked), "card_type", "outcome"}. A removal lasts for the
// rest of the sandbox's run. The outcome ("approve", "decline", "cardvalidation", or none: the bank page
// asks) is the sandbox's own and never leaves it.
class StoredCards {
public:
    explicit StoredCards(nlohmann::ordered_json byCustomer);

    // The customer's cards as the session reply's "customer_cards" list them (no outcome).
    nlohmann::ordered_json of(const std::string& customer) const;
    // The customer's card whose id reads `savedCardId` in decimal, with its outcome.
    std::optional<nlohmann::ordered_json> find(const std::string& customer, const std::string& savedCardId) const;
    // Takes the card out; false when the customer has no such card.
    bool remove(const std::string& customer, const std::string& savedCardId);

private:
    mutable std::mutex mutex_;
    nlohmann::ordered_json byCustomer_;
};

} // namespace tarnwick::sandbox
