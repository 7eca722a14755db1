/*
 * Builds the bank page's form and opens that page with it. The overload taking a bank id makes the
 * standard form and passes it to the one taking a finished form, where the checks and the push are
 * done.
 */
#include "checkout/modes/BankPageHandOff.h"

#include "checkout/host/Constants.h"
#include "checkout/host/stringConstants.h"
#include "checkout/modes/ScreenHandOff.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/Payment.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/ui/View.h"

namespace tarnwick {

BankPage::Params BankPageHandOff::params(
    const Payment* payment, const std::string& paymentOption, const std::string& bankId)
{
    // Without a record the form still has its four entries, with an empty access key and "[]" for
    // the coupons.
    return {
        { "access_key", payment ? payment->access_token.value_or("") : "" },
        { "paymentoption", paymentOption },
        { "bankname", bankId },
        { "selected_coupon", couponListText(payment ? payment->selected_coupon : std::vector<std::int64_t> {}) },
    };
}

std::string BankPageHandOff::couponListText(const std::vector<std::int64_t>& coupons)
{
    std::string text = "[";
    // The separator goes before each coupon but the first: 3 and 7 add "3", then ", 7".
    for (std::size_t i = 0; i < coupons.size(); ++i)
        text.append(i ? ", " : "").append(std::to_string(coupons[i]));
    return text + "]";
}

void BankPageHandOff::open(platform::ViewController& from, ScreenHandOff& handOff,
    const std::shared_ptr<Payment>& payment, const std::shared_ptr<PaymentCallBack>& paymentCallback,
    const std::string& paymentOption, const std::string& bankId)
{
    open(from, handOff, payment, paymentCallback, params(payment.get(), paymentOption, bankId));
}

void BankPageHandOff::open(platform::ViewController& from, ScreenHandOff& handOff,
    const std::shared_ptr<Payment>& payment, const std::shared_ptr<PaymentCallBack>& paymentCallback,
    const BankPage::Params& form)
{
    // Readiness is tested before the network, so a tap that comes while the hand-off is not ready
    // shows no toast either.
    if (!payment || !handOff.isReady(from))
        return;
    if (!payment->isConnectedToNetwork()) {
        platform::Toast::show(*from.view(), stringConstants::noInternetToastMessage);
        return;
    }
    const auto storyboard = Constants::getStoryboardInstance();
    const auto bankPage = std::dynamic_pointer_cast<WebPaymentViewController>(
        storyboard ? storyboard->instantiateViewController("WebPaymentViewController") : nullptr);
    if (!bankPage)
        return;
    // The page gets its callback, record and form before it is queued for the push.
    bankPage->paymentCallback = paymentCallback;
    bankPage->payment = payment;
    bankPage->setUp(form);
    handOff.pushLater(from, bankPage);
}

} // namespace tarnwick
