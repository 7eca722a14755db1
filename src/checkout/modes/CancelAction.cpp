#include "checkout/modes/CancelAction.h"

#include "checkout/host/Constants.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/stringConstants.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/session/FeedbackViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

using platform::AlertAction;
using platform::AlertActionStyle;

void CancelAction::run(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
    const std::shared_ptr<PaymentCallBack>& callback)
{
    if (SessionReply::isCancellationReasonEnabled(payment.get()))
        openReasons(screen, payment, callback);
    else
        confirm(screen, stringConstants::cancelTransactionMessage, callback, cancelledData,
            StaticDataModel::TXN_USERCANCELLED_CODE);
}

void CancelAction::openReasons(platform::ViewController& screen, const std::shared_ptr<Payment>& payment,
    const std::shared_ptr<PaymentCallBack>& callback)
{
    const auto storyboard = Constants::getStoryboardInstance();
    const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(
        storyboard ? storyboard->instantiateViewController("FeedbackViewController") : nullptr);
    if (!reasons)
        return;
    reasons->payment = payment;
    reasons->kovCallBack = callback;
    reasons->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
    screen.present(reasons, true);
}

void CancelAction::confirm(platform::ViewController& screen, const std::string& title,
    const std::shared_ptr<PaymentCallBack>& callback, const std::string& data, const std::string& status)
{
    auto alert = std::make_shared<platform::AlertController>(title, "");
    alert->addAction(std::make_shared<AlertAction>("OK", AlertActionStyle::defaultStyle, [callback, data, status](AlertAction&) {
        if (callback)
            callback->transactionResponse(data, status);
    }));
    alert->addAction(std::make_shared<AlertAction>("Cancel", AlertActionStyle::cancel));
    screen.present(alert, true);
}

} // namespace tarnwick
