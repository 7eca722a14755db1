/*
 * Filters the session's bank entries by rank and category into ordered lists. The public list
 * methods go through one private filter, so the matching rule stands in a single place. Nothing is
 * kept between calls.
 */
#include "checkout/modes/BankList.h"

#include <algorithm>
#include <iterator>

namespace tarnwick {

using platform::Json;

std::string BankList::category(bool isWallet, bool isDebitAtm)
{
    // The wallet flag is tested first, so a screen with both flags set lists cash cards.
    if (isWallet)
        return cashCard;
    return isDebitAtm ? debitCard : netBanking;
}

BankList::Banks BankList::ranked(const Json& bankcodes, const char* rank, std::string_view category)
{
    const Json wanted(rank);
    Banks banks;
    for (auto& [code, entry] : bankcodes.entries()) {
        if (entry["qz_category"] == wanted && entry["category"].string() == category)
            banks.emplace_back(std::move(code), std::move(entry));
    }
    return banks;
}

BankList::Banks BankList::popular(const Json& bankcodes, std::string_view category)
{
    return ranked(bankcodes, "major", category);
}

BankList::Banks BankList::others(const Json& bankcodes, std::string_view category)
{
    return ranked(bankcodes, "minor", category);
}

BankList::Banks BankList::issuers(const Json& bankcodes, std::string_view category)
{
    Banks banks = popular(bankcodes, category);
    // Only the popular part is reversed: major A, B and minor C, D come out as B, A, C, D.
    std::reverse(banks.begin(), banks.end());
    Banks rest = others(bankcodes, category);
    banks.insert(banks.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    return banks;
}

} // namespace tarnwick
