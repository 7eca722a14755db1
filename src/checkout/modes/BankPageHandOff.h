#pragma once

#include "checkout/session/BankPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

class Payment;
class PaymentCallBack;
class ScreenHandOff;

namespace platform {
    class ViewController;
}

// How the bank and issuer lists hand the chosen bank to the bank page: the four-entry form naming the
// bank, and the bank page pushed on a later turn of the main queue.
class BankPageHandOff {
public:
    static inline const std::string netBankingOption = "netbankingview";
    static inline const std::string cashCardOption = "cashcardview";
    static inline const std::string debitAtmOption = "debitatmview";

    // "access_key", "paymentoption", "bankname" and "selected_coupon".
    static BankPage::Params params(const Payment* payment, const std::string& paymentOption, const std::string& bankId);
    // The coupons as the gateway reads them: "[3, 7]", "[]".
    static std::string couponListText(const std::vector<std::int64_t>& coupons);

    // Without a record nothing happens; offline, the toast "No Internet Connection!" over `from`'s view;
    // otherwise a new bank page from the storyboard gets the record, the callback and the form, and is
    // pushed through `handOff`.
    static void open(platform::ViewController& from, ScreenHandOff& handOff, const std::shared_ptr<Payment>& payment,
        const std::shared_ptr<PaymentCallBack>& paymentCallback, const std::string& paymentOption,
        const std::string& bankId);
    // The same with a form of the screen's own.
    static void open(platform::ViewController& from, ScreenHandOff& handOff, const std::shared_ptr<Payment>& payment,
        const std::shared_ptr<PaymentCallBack>& paymentCallback, const BankPage::Params& form);
};

} // namespace tarnwick
