/*
 * Turns a result's code into one sentence for the customer. Success is handled apart, because its
 * sentence may carry an amount read from `payment_response`; other codes are looked up in a fixed
 * table, and a code the table lacks is shown as it came.
 */
#include "ResultWords.h"

#include "paywithtarnwick/StaticDataModel.h"

#include <map>

namespace tarnwick::demo {

namespace {
    using S = StaticDataModel;

    // The amount the gateway says was charged (fee included), else the order's amount; empty without either.
    std::string chargedAmount(const platform::Json& response)
    {
        // An empty string counts as missing: with `net_amount_debit` "" and `amount` "500.00" the
        // answer is "₹500.00".
        for (const char* field : { "net_amount_debit", "amount" }) {
            const auto amount = response[field].optionalString();
            if (amount && !amount->empty())
                return "\u20B9" + *amount;
        }
        return {};
    }
}

std::string ResultWords::describe(const platform::Json& result)
{
    // Built on the first call and kept for later ones. Success has no entry, since it is answered
    // before the lookup.
    static const std::map<std::string, std::string> words {
        { S::TXN_FAILED_CODE, "Payment failed" },
        { S::TXN_USER_FAILED_CODE, "Payment failed" },
        { S::TXN_TIMEOUT_CODE, "Payment session timed out" },
        { S::TXN_SESSION_EXPIRED_CODE, "Payment session expired" },
        { S::TXN_SESSION_CANCELLED_CODE_TRUE, "Payment session expired" },
        { S::TXN_SESSION_CANCELLED_CODE_FALSE, "Payment session expired" },
        { S::TXN_BACKPRESSED_CODE, "Payment cancelled" },
        { S::TXN_USERCANCELLED_CODE, "Payment cancelled" },
        { S::TXN_UPI_CANCELLED_CODE, "Payment cancelled" },
        { S::TXN_BANK_BACK_PRESSED_CODE, "Payment cancelled at the bank" },
        { S::TXN_ERROR_SERVER_ERROR_CODE, "Payment could not be completed: the gateway reported an error" },
        { S::TXN_ERROR_NO_RETRY_CODE, "Payment could not be completed: the gateway reported an error" },
        { S::TXN_ERROR_RETRY_FAILED_CODE, "Payment could not be completed: the gateway reported an error" },
        { S::TXN_ERROR_TXN_NOT_ALLOWED_CODE, "Payment not allowed for this order" },
        { S::TXN_INVALID_INPUT_DATA_CODE, "Payment could not start: the order's details were refused" },
        { S::TXN_SESSION_STARTED_CODE, "Payment started" },
    };
    const std::string code = result["result"].string();
    if (code == S::TXN_SUCCESS_CODE) {
        const std::string amount = chargedAmount(result["payment_response"]);
        return amount.empty() ? "Payment successful" : "Payment successful: " + amount;
    }
    // Uses `find` rather than indexing, as the map is const and an unlisted code must still give a
    // sentence: "xyz" reads "Payment ended: xyz".
    const auto found = words.find(code);
    return found != words.end() ? found->second : "Payment ended: " + code;
}

} // namespace tarnwick::demo
