#pragma once

#include "checkout/modes/BankList.h"
#include "platform/foundation/FoldedText.h"
#include "platform/foundation/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// A bank list searched by name as the customer types. Every name is case-folded once, when the list is
// set, so a keystroke only folds the text typed and searches the folded names. A name matches when it
// contains the text, ignoring letter case by the current locale but not accents.
template <class Bank> class BankSearch {
public:
    BankSearch() = default;
    // `nameKey` names the member of each bank entry that holds its name.
    BankSearch(std::vector<Bank> banks, std::string_view nameKey);

    const std::vector<Bank>& all() const { return banks_; }
    // The matching banks in list order; all of them for an empty text.
    std::vector<Bank> matching(std::string_view text) const;

private:
    std::vector<Bank> banks_;
    std::vector<platform::FoldedText> names_;
};

// The issuer and net banking lists (code, entry) and the EMI bank list (entries).
extern template class BankSearch<BankList::Bank>;
extern template class BankSearch<platform::Json>;

} // namespace tarnwick
