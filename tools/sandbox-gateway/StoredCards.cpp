/*
 * Keeps the stored cards as one JSON object that maps a customer to an array of cards. Reads hand
 * out copies and a removal edits the object in place, all under one mutex, so requests on
 * different threads can share it.
 */
#include "StoredCards.h"

#include <algorithm>

namespace tarnwick::sandbox {

namespace {

    using Json = nlohmann::ordered_json;

    // Gives an id as text whether the profile holds it as 7 or as "7"; a missing id or one of
    // another type gives an empty string.
    std::string idText(const Json& card)
    {
        const Json id = card.is_object() ? card.value("saved_card_id", Json()) : Json();
        if (id.is_number_integer())
            return std::to_string(id.get<long long>());
        return id.is_string() ? id.get<std::string>() : std::string();
    }

} // namespace

// Anything but a JSON object counts as no customers at all, which lets the lookups call find() by
// key.
StoredCards::StoredCards(nlohmann::ordered_json byCustomer)
    : byCustomer_(byCustomer.is_object() ? std::move(byCustomer) : Json::object())
{
}

nlohmann::ordered_json StoredCards::of(const std::string& customer) const
{
    std::lock_guard lock(mutex_);
    Json cards = Json::array();
    const auto found = byCustomer_.find(customer);
    if (found == byCustomer_.end() || !found->is_array())
        return cards;
    // Each card is copied by value, so erasing the outcome leaves the stored card whole for
    // find().
    for (Json card : *found) {
        if (card.is_object())
            card.erase("outcome");
        cards.push_back(std::move(card));
    }
    return cards;
}

std::optional<nlohmann::ordered_json> StoredCards::find(const std::string& customer, const std::string& savedCardId) const
{
    std::lock_guard lock(mutex_);
    const auto found = byCustomer_.find(customer);
    // An empty id must stop here, because idText() also gives an empty string for cards without a
    // usable id and would match them.
    if (savedCardId.empty() || found == byCustomer_.end() || !found->is_array())
        return std::nullopt;
    const auto card = std::find_if(found->begin(), found->end(), [&](const Json& c) { return idText(c) == savedCardId; });
    if (card == found->end())
        return std::nullopt;
    return *card;
}

bool StoredCards::remove(const std::string& customer, const std::string& savedCardId)
{
    std::lock_guard lock(mutex_);
    const auto found = byCustomer_.find(customer);
    if (savedCardId.empty() || found == byCustomer_.end() || !found->is_array())
        return false;
    auto& cards = *found;
    const auto card = std::find_if(cards.begin(), cards.end(), [&](const Json& c) { return idText(c) == savedCardId; });
    if (card == cards.end())
        return false;
    cards.erase(card);
    return true;
}

} // namespace tarnwick::sandbox
