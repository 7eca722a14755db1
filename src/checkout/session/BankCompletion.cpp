/*
 * Turns the reply text into an outcome in two steps: the text is parsed to an object, then its
 * `flag` picks which of the two readers judges the remaining fields. Text that holds no JSON
 * object ends as TXN_FAILED_CODE before a field is read. No state is kept between calls.
 */
#include "checkout/session/BankCompletion.h"

#include "paywithtarnwick/StaticDataModel.h"

#include <cmath>

namespace tarnwick {

namespace {

    BankCompletion::Outcome report(const std::string& status) { return { false, status }; }

    // Zero only for a JSON number with the value 0 or the Boolean false; a text "0" or null is not.
    bool isZeroFlag(const platform::Json& flag)
    {
        const auto value = flag.optionalNumber();
        return value && std::isfinite(*value) && *value == 0;
    }

} // namespace

BankCompletion::Outcome BankCompletion::outcome(const std::string& data)
{
    const auto dictionary = convertToDictionary(data);
    if (!dictionary)
        return report(StaticDataModel::TXN_FAILED_CODE);
    // A missing flag is not zero, so `{}` goes to the fail reader and, having no reason either,
    // ends as TXN_ERROR_TXN_NOT_ALLOWED_CODE.
    return isZeroFlag((*dictionary)["flag"]) ? handleBankSuccesResponse(*dictionary)
                                              : handleBankFailResponse(*dictionary);
}

BankCompletion::Outcome BankCompletion::handleBankSuccesResponse(const platform::Json& dictionary)
{
    // The match is exact: "Success" or a missing status counts as failed.
    const bool succeeded = dictionary["status"].optionalString() == "success";
    return report(succeeded ? StaticDataModel::TXN_SUCCESS_CODE : StaticDataModel::TXN_FAILED_CODE);
}

BankCompletion::Outcome BankCompletion::handleBankFailResponse(const platform::Json& dictionary)
{
    // A present error_status decides, even when it is null or empty.
    const platform::Json errorStatus = dictionary["error_status"];
    // With `error_status` null and `error` "fail" the reason is empty, so the last return applies
    // and not the retry code.
    const platform::Json reasonValue = errorStatus.exists() ? errorStatus : dictionary["error"];
    const std::string reason = reasonValue.optionalString().value_or("");
    if (reason == cardValidationReason)
        return { true, {} };
    if (reason == "fail")
        return report(StaticDataModel::TXN_ERROR_RETRY_FAILED_CODE);
    if (reason == "error" || reason == "noretry")
        return report(StaticDataModel::TXN_ERROR_NO_RETRY_CODE);
    return report(StaticDataModel::TXN_ERROR_TXN_NOT_ALLOWED_CODE);
}

std::optional<platform::Json> BankCompletion::convertToDictionary(const std::string& text)
{
    auto parsed = platform::Json::parse(text);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    return parsed;
}

} // namespace tarnwick
