/*
 * Builds the form from the payment as it stands at each call, so the access key and coupons are
 * current; the address is passed through unchanged and the other fields are constants.
 */
#include "checkout/upi/UPICollectForm.h"

#include "checkout/modes/BankPageHandOff.h"
#include "paywithtarnwick/Payment.h"

namespace tarnwick {

FormParameters UPICollectForm::make(const Payment& payment, const std::string& upiAdd)
{
    return {
        { "paymentoption", "upiview" },
        { "access_key", payment.access_token },
        { "upiVA", upiAdd },
        { "selected_coupon", BankPageHandOff::couponListText(payment.selected_coupon) },
        { "userAgent", "userAgent" },
        { "device", "ios" },
        { "ismobile", "1" },
    };
}

} // namespace tarnwick
