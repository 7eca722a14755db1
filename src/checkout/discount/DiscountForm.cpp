#include "checkout/discount/DiscountForm.h"

#include "checkout/host/Constants.h"
#include "paywithtarnwick/Payment.h"

namespace tarnwick {

FormParameters DiscountForm::parameters() const
{
    return {
        { "access_key", accessKey },
        { "txn_id", txnId },
        { "mode_selected", modeSelected },
        { "bin_number", binNumber },
        { "bank_wallet_name", "" },
        { "discount_code", discountCode },
        { "savedcard_id", savedcardId },
    };
}

std::string DiscountForm::endpoint(const Payment* payment)
{
    const bool test = payment && payment->mode == "test";
    return test ? Constants::applyDiscount_TEST() : Constants::applyDiscount();
}

std::string DiscountForm::txnIdOf(const Payment* payment)
{
    return payment && payment->txnId ? *payment->txnId : std::string();
}

} // namespace tarnwick
