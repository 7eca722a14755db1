/*
 * Copies the session's values and the opener's own into the card screen's inputs, in one call.
 */
#include "checkout/modes/CardScreenInputs.h"

#include "checkout/modes/SessionReply.h"
#include "paywithtarnwick/Payment.h"

namespace tarnwick {

void CardScreenInputs::takeCardHandOff(const std::shared_ptr<Payment>& record,
    const std::shared_ptr<PaymentCallBack>& callback, std::optional<double> amount, const std::string& mode, bool debit)
{
    publicKey = SessionReply::publicKey(record.get());
    // Without a record the coupons and the access key keep their earlier values, while the other
    // inputs set here are still overwritten.
    if (record) {
        selectedCoupon = record->selected_coupon;
        accessKey = record->access_token;
    }
    isSaveCard = SessionReply::isSaveCardEnabled(record.get());
    isDebit = debit;
    isCredit = !debit;
    payableAmount = amount;
    paymentCallback = callback;
    payment = record;
    paymentMode = mode;
}

} // namespace tarnwick
