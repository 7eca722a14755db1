#pragma once

#include "platform/foundation/Json.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick {

// The banks of the session reply's "bankcodes" as the bank and issuer lists show them: pairs of bank code
// and bank entry, in the order "bankcodes" enumerates them, never sorted. An entry is listed when its
// "qz_category" is exactly the text "major" (popular) or "minor" (other) and its "category" text is exactly
// the list's category.
class BankList {
public:
    using Bank = std::pair<std::string, platform::Json>;
    using Banks = std::vector<Bank>;

    static inline const std::string netBanking = "Net Banking";
    static inline const std::string cashCard = "Cash Card";
    static inline const std::string debitCard = "Debit Card";

    // "Cash Card" for wallets (which win over the other flag), "Debit Card" for debit card with ATM PIN,
    // else "Net Banking".
    static std::string category(bool isWallet, bool isDebitAtm);

    static Banks popular(const platform::Json& bankcodes, std::string_view category);
    static Banks others(const platform::Json& bankcodes, std::string_view category);
    // The issuer list: the popular banks first, in the reverse of their order, then the others.
    static Banks issuers(const platform::Json& bankcodes, std::string_view category);

private:
    static Banks ranked(const platform::Json& bankcodes, const char* rank, std::string_view category);
};

} // namespace tarnwick
