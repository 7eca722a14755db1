/*
 * Chooses between the two ways of cancelling a payment, by the session reply's switch. Either way
 * gets the callback, and the reason screen gets the payment record as well.
 */
#include "checkout/modes/CancelAction.h"

#include "checkout/host/Constants.h"
#include "checkout/kit/CancelConfirmation.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/session/FeedbackViewController.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void CancelAction::run(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
    const std::shared_ptr<PaymentCallBack>& callback)
{
    if (SessionReply::isCancellationReasonEnabled(payment.get()))
        openReasons(screen, payment, callback);
    else
        CancelConfirmation::ask(screen, callback);
}

void CancelAction::openReasons(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
    const std::shared_ptr<PaymentCallBack>& callback)
{
    const auto storyboard = Constants::getStoryboardInstance();
    const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(
        storyboard ? storyboard->instantiateViewController("FeedbackViewController") : nullptr);
    // If the storyboard is absent or yields another kind of screen, nothing is presented and the
    // callback is not called from here.
    if (!reasons)
        return;
    // The record and the callback are set before the screen is presented, so it has them when it
    // appears.
    reasons->payment = payment;
    reasons->kovCallBack = callback;
    reasons->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
    screen.present(reasons, true);
}

} // namespace tarnwick
