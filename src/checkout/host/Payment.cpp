/*
 * Copies the host's customer map into a payment record and judges six of its fields. Each field's
 * check passes its current value, a rule from the table below and one of two sets of messages to
 * check(); the dictionary forms wrap the result as JSON, and isValid() merges all six. The
 * constructor rejects nothing and no verdict is stored, so a caller has to ask for one, and ask
 * again after changing a field.
 */
#include "paywithtarnwick/Payment.h"

#include "checkout/host/LocalValidation.h"
#include "checkout/host/StringExtensions.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/Text.h"

#include <array>
#include <utility>

namespace tarnwick {

using platform::Json;
using platform::Text;

namespace {

// A passing field reports its valid text through the same error member that carries failures.
struct Messages {
    const char* required;
    const char* tooLong;
    const char* valid;
};

// One customer field's rule and its messages in both forms.
struct FieldRule {
    // Largest character count allowed; nothing means the length is not checked, and the tooLong
    // text is then not used.
    std::optional<std::size_t> limit;
    bool isEmail = false;
    Messages tuple;
    Messages dictionary;
};

const FieldRule txnIdRule { 40, false,
    { "Transaction ID is Required", "Transaction ID is greater than 40 characters", "Valid transaction ID" },
    { "Transaction ID is Required", "The txnid is greater than 40 characters", "Valid txnid" } };
const FieldRule amountRule { std::nullopt, false, { "Amount is Required", "", "Valid Amount" },
    { "Amount is Required", "", "Valid amount" } };
const FieldRule nameRule { 50, false,
    { "The buyer name Required", "First name is greater than 50 characters", "Valid name" },
    { "The buyer name Required", "The buyer name is greater than 50 characters", "Valid Name" } };
const FieldRule phoneRule { std::nullopt, false, { "Phone is Required", "", "Valid Phone" },
    { "Phone is Required", "", "Valid Phone" } };
const FieldRule productInfoRule { std::nullopt, false, { "Product info is Required", "", "Valid Product info " },
    { "Product info is Required", "", "Valid Product Info" } };
const FieldRule emailRule { 75, true,
    { "Email is Required", "The buyer email is greater than 75 characters", "Valid Email" },
    { "Email is Required", "The buyer email is greater than 75 characters", "Valid Email" } };

constexpr const char* invalidEmail = "Invalid Email";

// The tests run from blank to length to e-mail form and stop at the first failure, so a malformed
// e-mail of 76 characters is reported as too long, not as invalid. An absent value counts as
// blank.
Payment::ValidationResult check(const Payment& payment, const std::optional<std::string>& field,
    const FieldRule& rule, const Messages& messages)
{
    const std::string text = field.value_or(std::string());
    if (Text::trimmingBlanks(text).empty())
        return { false, messages.required };
    // Counts characters, not bytes, and includes outer blanks; with a limit of 40, 40 passes and
    // 41 fails.
    if (rule.limit && Text::characterCount(text) > *rule.limit)
        return { false, messages.tooLong };
    if (rule.isEmail && !payment.validateEmail(text))
        return { false, invalidEmail };
    return { true, messages.valid };
}

// The "error" entry holds a message even when the field passed, so readers must decide by
// "validity".
Json asDictionary(const Payment::ValidationResult& result)
{
    return Json(Json::Members { { "error", Json(result.error) }, { "validity", Json(result.validity) } });
}

// The fallback replaces only an absent key. With the fallback "0", a missing entry gives "0",
// while an entry of blanks is trimmed to the empty text.
std::string field(const std::map<std::string, std::string>& customerData, const std::string& key,
    const char* fallback = "")
{
    const auto found = customerData.find(key);
    return StringExtensions::trim(found == customerData.end() ? std::string(fallback) : found->second);
}

} // namespace

// Some map keys differ from the members they fill: unique_id, pay_mode and hash go to uniuqe_id,
// mode and hashString. Keys not listed here are ignored.
Payment::Payment(const std::map<std::string, std::string>& customerData)
    : txnId(field(customerData, "txnid"))
    , amount(field(customerData, "amount", "0"))
    , productinfo(field(customerData, "productinfo"))
    , firstname(field(customerData, "firstname"))
    , email(field(customerData, "email"))
    , phone(field(customerData, "phone"))
    , key(field(customerData, "key"))
    , udf1(field(customerData, "udf1"))
    , udf2(field(customerData, "udf2"))
    , udf3(field(customerData, "udf3"))
    , udf4(field(customerData, "udf4"))
    , udf5(field(customerData, "udf5"))
    , udf6(field(customerData, "udf6"))
    , udf7(field(customerData, "udf7"))
    , udf8(field(customerData, "udf8"))
    , udf9(field(customerData, "udf9"))
    , udf10(field(customerData, "udf10"))
    , address1(field(customerData, "address1"))
    , address2(field(customerData, "address2"))
    , city(field(customerData, "city"))
    , state(field(customerData, "state"))
    , country(field(customerData, "country"))
    , zipcode(field(customerData, "zipcode"))
    , merchant_id(field(customerData, "merchant_id"))
    , sub_merchant_id(field(customerData, "sub_merchant_id"))
    , uniuqe_id(field(customerData, "unique_id"))
    , salt(field(customerData, "salt"))
    , mode(field(customerData, "pay_mode", "test"))
    , hashString(field(customerData, "hash", "hash"))
{
}

// All six checks run even after a failure, so every problem is reported at once. With only the
// phone blank, validity is false and error reads "Valid name,Valid transaction ID,Valid
// Email,Phone is Required,Valid Product info ,Valid Amount".
Payment::ValidationResult Payment::isValid() const
{
    const std::array checks { isValidName(), isValidTxnId(), isValidEmail(), isValidPhone(), isValidProductInfo(),
        isValidAmount() };
    ValidationResult result { true, {} };
    for (const auto& single : checks) {
        result.validity = result.validity && single.validity;
        // Comparing addresses finds the first entry only because single is a reference into
        // checks; a copy would put a comma in front.
        if (&single != &checks.front())
            result.error += ",";
        result.error += single.error;
    }
    return result;
}

bool Payment::isValidBoolean() const { return isValid().validity; }

Payment::ValidationResult Payment::isValidTxnId() const { return check(*this, txnId, txnIdRule, txnIdRule.tuple); }

// The verdict matches isValidTxnId() and only the wording changes: 41 characters give "The txnid
// is greater than 40 characters".
Json Payment::isValidTxnIdDictionary() const
{
    return asDictionary(check(*this, txnId, txnIdRule, txnIdRule.dictionary));
}

Payment::ValidationResult Payment::isValidAmount() const { return check(*this, amount, amountRule, amountRule.tuple); }

Json Payment::isValidAmountDictionary() const
{
    return asDictionary(check(*this, amount, amountRule, amountRule.dictionary));
}

Payment::ValidationResult Payment::isValidName() const { return check(*this, firstname, nameRule, nameRule.tuple); }

Json Payment::isValidNameDictionary() const
{
    return asDictionary(check(*this, firstname, nameRule, nameRule.dictionary));
}

Payment::ValidationResult Payment::isValidPhone() const { return check(*this, phone, phoneRule, phoneRule.tuple); }

Json Payment::isValidPhoneDictionary() const
{
    return asDictionary(check(*this, phone, phoneRule, phoneRule.dictionary));
}

Payment::ValidationResult Payment::isValidProductInfo() const
{
    return check(*this, productinfo, productInfoRule, productInfoRule.tuple);
}

Json Payment::isValidProductInfoDictionary() const
{
    return asDictionary(check(*this, productinfo, productInfoRule, productInfoRule.dictionary));
}

Payment::ValidationResult Payment::isValidEmail() const { return check(*this, email, emailRule, emailRule.tuple); }

Json Payment::isValidEmailDictionary() const
{
    return asDictionary(check(*this, email, emailRule, emailRule.dictionary));
}

bool Payment::validateEmail(const std::string& email) const
{
    static const platform::RegexPredicate pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}");
    return pattern.evaluate(email);
}

// True for the shape 123-456-7890; the same digits without dashes give false.
bool Payment::isTxtFieldCrossLimit(const std::string& value)
{
    static const platform::RegexPredicate pattern("^\\d{3}-\\d{3}-\\d{4}$");
    return pattern.evaluate(value);
}

bool Payment::isConnectedToNetwork() const { return LocalValidation::isConnectedToNetwork(); }

} // namespace tarnwick
