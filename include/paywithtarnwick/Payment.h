#pragma once

#include "platform/foundation/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

/**
 * The checkout record: the host's description of one payment, and the session state that the
 * checkout's screens share once the session has started.
 *
 * Build it from a text-to-text dictionary, optionally check it with isValid(), and hand it to
 * PayWithTarnwick::invokePaymentOptionsView(). Keep it in a std::shared_ptr: the checkout holds the
 * same instance and writes its session fields into it.
 *
 * @code
 * auto payment = std::make_shared<tarnwick::Payment>(std::map<std::string, std::string> {
 *     { "txnid", "T-1001" }, { "amount", "499.00" }, { "productinfo", "Books" },
 *     { "firstname", "Asha" }, { "email", "asha@example.com" }, { "phone", "9876543210" },
 *     { "key", merchantKey }, { "hash", hashComputedWithYourSalt }, { "pay_mode", "test" } });
 * if (auto check = payment->isValid(); !check.validity)
 *     showProblem(check.error);
 * @endcode
 *
 * Dictionary keys read (exact, case-sensitive; values are trimmed of surrounding white space and
 * line breaks; a key that is absent takes its default, a key present with "" stays ""):
 * "txnid", "amount" (default "0"), "productinfo", "firstname", "email", "phone", "key", "udf1".."udf10",
 * "address1", "address2", "city", "state", "country", "zipcode", "unique_id", "salt", "merchant_id",
 * "sub_merchant_id", "pay_mode" (default "test": exactly "test" selects the test gateway, anything
 * else the production gateway) and "hash" (default "hash"). Any other key is ignored.
 *
 * The hash is the host's to compute; the library sends it as given and never sends the salt.
 */
class Payment {
public:
    /// The tuple form of a validation: whether the field (or record) is valid, and a message.
    struct ValidationResult {
        bool validity = false;
        std::string error;
    };

    /// The fixed placeholder address the record sends as "surl" and "furl".
    static inline const std::string placeholderAddress = "http://localhost/";

    explicit Payment(const std::map<std::string, std::string>& customerData);
    virtual ~Payment() = default;

    // Host fields.
    std::optional<std::string> txnId;
    std::optional<std::string> amount;
    std::optional<std::string> productinfo;
    std::optional<std::string> firstname;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    std::string surl = placeholderAddress;
    std::string furl = placeholderAddress;
    std::optional<std::string> key;
    std::optional<std::string> udf1;
    std::optional<std::string> udf2;
    std::optional<std::string> udf3;
    std::optional<std::string> udf4;
    std::optional<std::string> udf5;
    std::optional<std::string> udf6;
    std::optional<std::string> udf7;
    std::optional<std::string> udf8;
    std::optional<std::string> udf9;
    std::optional<std::string> udf10;
    std::optional<std::string> address1;
    std::optional<std::string> address2;
    std::optional<std::string> city;
    std::optional<std::string> state;
    std::optional<std::string> country;
    std::optional<std::string> zipcode;
    std::optional<std::string> merchant_id;
    std::string isMobile = "1";
    std::optional<std::string> sub_merchant_id;
    std::optional<std::string> uniuqe_id;
    /// Kept as given; never read, sent, printed or logged by the library.
    std::optional<std::string> salt;
    /// "test" selects the test gateway; any other value (or none) the production gateway.
    std::optional<std::string> mode;

    // Session fields, written on the main thread once the session has started.
    std::optional<std::string> access_token;
    /// The gateway's whole session reply (a JSON object), read key by key by the screens.
    std::optional<platform::Json> payment_data;
    std::vector<std::int64_t> selected_coupon;
    std::vector<std::string> payment_options;
    std::vector<platform::Json> savedCards;
    std::vector<platform::Json> discountCodeList;

    std::optional<std::string> hashString;

    /// All six customer checks in order (name, transaction id, e-mail, phone, product info, amount):
    /// valid when all are; `error` joins the six messages with ",".
    virtual ValidationResult isValid() const;
    /// isValid() without the messages.
    virtual bool isValidBoolean() const;

    // One check per customer field. The plain form gives the tuple; the Dictionary form gives a JSON
    // object {"error": text, "validity": Boolean}, with its own wording of the messages.
    virtual ValidationResult isValidTxnId() const;
    virtual platform::Json isValidTxnIdDictionary() const;
    virtual ValidationResult isValidAmount() const;
    virtual platform::Json isValidAmountDictionary() const;
    virtual ValidationResult isValidName() const;
    virtual platform::Json isValidNameDictionary() const;
    virtual ValidationResult isValidPhone() const;
    virtual platform::Json isValidPhoneDictionary() const;
    virtual ValidationResult isValidProductInfo() const;
    virtual platform::Json isValidProductInfoDictionary() const;
    virtual ValidationResult isValidEmail() const;
    virtual platform::Json isValidEmailDictionary() const;

    /// Whether the whole text looks like an e-mail address.
    virtual bool validateEmail(const std::string& email) const;
    /// Whether the whole text is a phone number written ddd-ddd-dddd.
    static bool isTxtFieldCrossLimit(const std::string& value);
    /// Whether the network is reachable now without a connection that must first be set up.
    virtual bool isConnectedToNetwork() const;
};

} // namespace tarnwick
