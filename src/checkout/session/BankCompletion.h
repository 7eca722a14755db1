#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>

namespace tarnwick {

// Reads the gateway's completion page: its `response_data` text becomes the result code that the bank
// page reports, or the request to let the customer correct the card ("cardvalidation").
class BankCompletion {
public:
    struct Outcome {
        // True when the customer is sent back to correct the card and nothing is reported.
        bool cardValidation = false;
        // The result code to report with the page's text; empty for a card validation.
        std::string status;
    };

    static inline const std::string cardValidationReason = "cardvalidation";

    // The outcome of the page whose `response_data` serialises to `data` ("" when it has none).
    static Outcome outcome(const std::string& data);
    // The outcome of a reply whose flag is zero: decided by `status`.
    static Outcome handleBankSuccesResponse(const platform::Json& dictionary);
    // The outcome of a reply whose flag is anything else: decided by `error_status`, else `error`.
    static Outcome handleBankFailResponse(const platform::Json& dictionary);
    // The object that `text` holds, or nothing (also for an array or a bare value).
    static std::optional<platform::Json> convertToDictionary(const std::string& text);
};

} // namespace tarnwick
