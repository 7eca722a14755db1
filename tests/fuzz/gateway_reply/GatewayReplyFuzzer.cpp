// Gateway replies as the checkout reads them: the JSON parser and writers, the session start reply
// (started or refused) and what the payment screens read of it, the cancel reply and the EMI options
// reply. Every input goes through each reader, over a fake network on virtual time.
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/Request.h"
#include "checkout/host/UserCancelCallBack.h"
#include "checkout/modes/EMIOptionsReply.h"
#include "checkout/modes/SessionReply.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/Json.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/QuietConsole.h"
#include "platform/testing/VirtualDispatcher.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace tarnwick;
using platform::HttpResponse;
using platform::Json;

class Receiver : public PaymentCallBack, public UserCancelCallBack {
public:
    void initPaymentCallback(const std::shared_ptr<Payment>&, const std::string&) override { ++reports; }
    void internalError(const std::string&, const std::string&) override { ++reports; }
    void userCancelCallback(const std::string&, const std::string&) override { ++reports; }
    int reports = 0;
};

// Made afresh for every input, so that nothing a run leaves behind grows from one run to the next.
struct Checkout {
    platform::testing::VirtualTime time;
    platform::testing::FakeNetwork network;
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

// Written text must read back as the same value.
void checkWriters(const Json& value)
{
    const auto compact = Json::parse(value.compact());
    const auto pretty = Json::parse(value.pretty());
    if (!compact || !pretty || !(*compact == value) || !(*pretty == value))
        __builtin_trap();
}

// What the payment screens read of a started session.
void readSession(const Payment& payment)
{
    for (const char* mode : { "NB", "CC", "upi", "" }) {
        (void)SessionReply::payableAmount(&payment, mode);
        (void)SessionReply::convenienceCharge(&payment, mode);
    }
    (void)SessionReply::isCancellationReasonEnabled(&payment);
    (void)SessionReply::isSaveCardEnabled(&payment);
    (void)SessionReply::isDiscountEnabled(&payment);
    (void)SessionReply::publicKey(&payment);
    (void)SessionReply::couponStatus(&payment);
    for (const auto& [code, bank] : SessionReply::bankcodes(&payment).entries())
        (void)bank["bank_name"].string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const platform::testing::QuietConsole quiet;
    Checkout checkout;
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (const auto parsed = Json::parse(body))
        checkWriters(*parsed);

    auto payment = std::make_shared<Payment>(std::map<std::string, std::string> { { "txnid", "FUZZ-1" },
        { "amount", "100" }, { "pay_mode", "test" } });
    auto request = std::make_shared<Request>(payment, checkout.receiver);
    checkout.network.http().respond("initiateLink", HttpResponse::answer(200, body));
    request->initPayment();
    checkout.network.http().respond("retryCancelled", HttpResponse::answer(200, body));
    request->cancelPayment(checkout.receiver, "1", "fuzz");
    checkout.time->runUntilIdle();
    if (checkout.receiver->reports != 2)
        __builtin_trap(); // every post answers its receiver exactly once
    if (payment->payment_data)
        readSession(*payment);

    const auto emi = EMIOptionsReply::read(HttpResponse::answer(200, body));
    for (const Json& bank : emi.banks)
        (void)bank["bank_name"].string();
    return 0;
}
