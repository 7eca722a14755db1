#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class Payment;
class PaymentCallBack;

// What the mode chooser fills in on the saved-cards screen before its view loads. That screen names its
// reporting interface `kovCallBack`.
class SavedCardsInputs {
public:
    virtual ~SavedCardsInputs() = default;

    std::shared_ptr<Payment> payment;
    std::optional<double> payableAmount;
    std::shared_ptr<PaymentCallBack> kovCallBack;
    std::optional<std::string> accessKey;
    bool isDiscount = false;
    std::optional<std::vector<std::int64_t>> selectedCoupon;
    std::optional<std::string> publicKey;
    std::string paymentMode;
};

} // namespace tarnwick
