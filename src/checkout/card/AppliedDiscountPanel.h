#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class Payment;

namespace platform {
    class Button;
    class Label;
}

// The voucher area of the card screens. One of two rows shows at a time: the apply row (how many
// discount codes the mode offers, with the buttons that open the list of codes and the single-code
// screen), or the applied row (the code accepted from the list with its offer type, the discount, the
// convenience fee after it and the discounted amount, with a close control). Below both, the line with
// the amount to pay. The screen wires the three buttons to its own actions.
class AppliedDiscountPanel : public platform::View {
public:
    AppliedDiscountPanel();

    // Tall enough for the row on show and the amount line.
    double preferredHeight() const;

    // The record's discount codes whose "payment_mode" text contains `paymentMode`, in list order.
    static std::vector<platform::Json> sortCoupanCode(const Payment* payment, const std::string& paymentMode);

    // "2 discount code available", the same wording for any count.
    void showCodeCount(std::size_t count);
    // The no-code state: the apply row.
    void showApplyRow();
    // The applied row filled from an accepted entry: each member the entry has rewrites its line, a
    // member it lacks leaves the line as it was; the fee lines show only when the customer bears the
    // fee. Answers the entry's code, when it has one as text.
    std::optional<std::string> showAccepted(const platform::Json& entry, bool feeOnCustomer);
    // "₹" and the amount; the sign alone without one.
    void showTotalPayment(std::optional<double> amount);

    void layoutSubviews() override;

    std::weak_ptr<platform::View> viewOfApplyVoucher;
    std::weak_ptr<platform::Label> lblVoucherAvvailable;
    std::weak_ptr<platform::Button> btnApplyVoucher;
    std::weak_ptr<platform::Button> btnDiscount;
    std::weak_ptr<platform::View> viewOfAppliedVoucher;
    std::weak_ptr<platform::Label> lblAppliedVoucher;
    std::weak_ptr<platform::Button> btnClosedCoupan;
    std::weak_ptr<platform::Label> lblCoupanAppliedPrice;
    std::weak_ptr<platform::Label> lblDiscountedAmount;
    std::shared_ptr<platform::Label> lblConvenienceFeeTitle;
    std::weak_ptr<platform::Label> lblDiscountedConFee;
    std::weak_ptr<platform::Label> lblTotalPayment;

private:
    void buildApplyRow();
    void buildAppliedRow();
    void buildTotalLine();

    std::vector<std::weak_ptr<platform::Label>> captions_;
    std::weak_ptr<platform::Label> totalCaption_;
};

} // namespace tarnwick
