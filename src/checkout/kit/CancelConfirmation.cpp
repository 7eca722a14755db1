/*
 * Builds the alert that asks before a payment is given up; ask() is confirm() with the
 * cancellation's fixed question, data and status.
 */
#include "checkout/kit/CancelConfirmation.h"

#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/stringConstants.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"

namespace tarnwick {

using platform::AlertAction;
using platform::AlertActionStyle;

void CancelConfirmation::ask(platform::ViewController& screen, const std::shared_ptr<PaymentCallBack>& callback)
{
    confirm(screen, stringConstants::cancelTransactionMessage, callback, cancelledData,
        StaticDataModel::TXN_USERCANCELLED_CODE);
}

void CancelConfirmation::confirm(platform::ViewController& screen, const std::string& title,
    const std::shared_ptr<PaymentCallBack>& callback, const std::string& data, const std::string& status)
{
    auto alert = std::make_shared<platform::AlertController>(title, "");
    // The callback, data and status are captured by value because the tap comes after this
    // function has returned. The action therefore shares ownership of the receiver for as long as
    // it exists.
    alert->addAction(std::make_shared<AlertAction>("OK", AlertActionStyle::defaultStyle, [callback, data, status](AlertAction&) {
        if (callback)
            callback->transactionResponse(data, status);
    }));
    // Has no handler, so this choice reports nothing to the callback.
    alert->addAction(std::make_shared<AlertAction>("Cancel", AlertActionStyle::cancel));
    screen.present(alert, true);
}

} // namespace tarnwick
