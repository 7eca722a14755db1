/*
 * Wraps the C++ entry points for hosts that call through C. A payment travels as a handle around a
 * shared record, results come back as JSON text through a function pointer, and settings are
 * applied by changing a copy of those in force. Set-up has to come before a checkout is opened,
 * because the callback is picked up at that moment.
 */
#include "paywithtarnwick/paywithtarnwick_c.h"

#include "checkout/entry/CheckoutEntry.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"

// The handle holds one share of the record and passes another to the checkout on opening, so the
// two can be let go independently.
struct tarnwick_payment {
    std::shared_ptr<tarnwick::Payment> record;
};

namespace {

using tarnwick::platform::Json;

class CallbackAdapter final : public tarnwick::PayWithTarnwickCallback {
public:
    CallbackAdapter(tarnwick_kov_callback callback, void* context)
        : callback_(callback)
        , context_(context)
    {
    }
    void KovCallback(const Json& data) override
    {
        // The text belongs to a temporary that lasts until the callback returns, so a host that
        // needs it later has to copy it.
        if (callback_)
            callback_(data.compact().c_str(), context_);
    }

private:
    tarnwick_kov_callback callback_;
    void* context_;
};

std::map<std::string, std::string> customerData(const char* json)
{
    std::map<std::string, std::string> data;
    const auto parsed = json ? Json::parse(json) : std::nullopt;
    // Null or unparsable text gives an empty map, so the caller still gets a handle and not null.
    if (!parsed)
        return data;
    for (const auto& [key, value] : parsed->object()) {
        // Members that yield no text are left out without failing the rest.
        if (const auto text = value.optionalString())
            data.emplace(key, *text);
    }
    return data;
}

void replace(std::string& setting, const char* value)
{
    // Null keeps the setting as it is, while "" is a value and overwrites it.
    if (value)
        setting = value;
}

// Applies `settings`: nothing, or why they were refused (valid until the next call).
const char* refusalOf(const tarnwick::CheckoutSettings& settings)
{
    // Both apply functions share this buffer, so a refusal from either replaces the text returned
    // before.
    static std::string refusal;
    return tarnwick::CheckoutSettings::apply(settings, &refusal) ? nullptr : refusal.c_str();
}

} // namespace

extern "C" {

void tarnwick_set_up_with_kov_callback(tarnwick_kov_callback callback, void* context)
{
    tarnwick::PayWithTarnwick::setUp(std::make_shared<CallbackAdapter>(callback, context));
}

int tarnwick_initiliazed(void) { return tarnwick::PayWithTarnwick::initiliazed() ? 1 : 0; }

tarnwick_payment* tarnwick_payment_init_with_customer_data(const char* customer_data_json)
{
    return new tarnwick_payment { std::make_shared<tarnwick::Payment>(customerData(customer_data_json)) };
}

int tarnwick_payment_is_valid(const tarnwick_payment* payment)
{
    return payment && payment->record->isValidBoolean() ? 1 : 0;
}

void tarnwick_payment_release(tarnwick_payment* payment) { delete payment; }

void tarnwick_invoke_payment_options_view(tarnwick_payment* payment, const void*)
{
    // A host of this interface has no screens the checkout could present over.
    if (payment)
        tarnwick::CheckoutEntry::open(payment->record, nullptr, tarnwick::CheckoutEntry::Place::windowOfItsOwn);
}

const char* tarnwick_apply_settings(const char* production_base_url, const char* test_base_url,
    const char* ca_bundle_path, const char* data_folder, const char* key_tag)
{
    tarnwick::CheckoutSettings settings = tarnwick::CheckoutSettings::current();
    replace(settings.productionBaseUrl, production_base_url);
    replace(settings.testBaseUrl, test_base_url);
    replace(settings.caBundlePath, ca_bundle_path);
    replace(settings.dataFolder, data_folder);
    replace(settings.keyTag, key_tag);
    return refusalOf(settings);
}

const char* tarnwick_apply_request_deadline(double seconds)
{
    tarnwick::CheckoutSettings settings = tarnwick::CheckoutSettings::current();
    settings.requestDeadlineSeconds = seconds;
    return refusalOf(settings);
}

} // extern "C"
