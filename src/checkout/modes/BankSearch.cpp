/*
 * Filters a bank list by name. The constructor folds the names into a second list that runs
 * parallel to the banks, and each search walks both by the same index.
 */
#include "checkout/modes/BankSearch.h"

#include <utility>

namespace tarnwick {

namespace {
    // These overloads let the one template read both a code and entry pair and a bare entry.
    const platform::Json& entryOf(const BankList::Bank& bank) { return bank.second; }
    const platform::Json& entryOf(const platform::Json& bank) { return bank; }
}

template <class Bank>
BankSearch<Bank>::BankSearch(std::vector<Bank> banks, std::string_view nameKey)
    : banks_(std::move(banks))
{
    std::vector<std::string> names;
    names.reserve(banks_.size());
    // Reads the member, since the parameter has already been moved from.
    for (const Bank& bank : banks_)
        names.push_back(entryOf(bank)[nameKey].string());
    names_ = platform::FoldedText::all(names);
}

template <class Bank> std::vector<Bank> BankSearch<Bank>::matching(std::string_view text) const
{
    if (text.empty())
        return banks_;
    const platform::FoldedText part(text);
    std::vector<Bank> found;
    for (std::size_t i = 0; i < banks_.size(); ++i) {
        if (names_[i].contains(part))
            found.push_back(banks_[i]);
    }
    return found;
}

template class BankSearch<BankList::Bank>;
template class BankSearch<platform::Json>;

} // namespace tarnwick
