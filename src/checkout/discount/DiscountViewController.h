#pragma once

#include "checkout/discount/DiscountViewControllerDelegate.h"
#include "checkout/kit/CheckoutViewController.h"
#include "platform/ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class DiscountReply;
class Payment;

namespace platform {
    class Button;
    class Label;
    class LayoutConstraint;
    class TextField;
    class View;
}

// The discount dialog (scene "DiscountViewController"), presented over the card screen: one code typed
// and applied, or the applied code with the amounts before and after it and a Delete. An accepted code is
// reported to `delegate`, then the dialog says so and closes half a second later; Delete reports four
// empty texts. The opener sets the inputs below before presenting it.
class DiscountViewController : public CheckoutViewController, public platform::TextFieldDelegate {
public:
    static inline const std::string sceneIdentifier = "DiscountViewController";
    static constexpr double recordHeight = 145;
    static constexpr double applyPanelHeight = 99;
    static constexpr double applyButtonWidth = 80;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The panel of the state the dialog opens in: the applied code when `discountCode` is set.
    virtual void setValuesAfterApllied();
    // Apply ("btnApply:"): sends the typed code; nothing while a code is on its way.
    virtual void btnApply(const void* sender);
    // Apply shows while the code would be one character or longer.
    bool shouldChangeCharactersIn(platform::TextField& field, platform::TextRange range, const std::string& replacement) override;
    // Delete ("btnDelete:"): reports the removal and shows the entry panel again.
    virtual void btnDelete(const void* sender);
    // Close ("btnClose:"); Escape closes the dialog too, and so does closing the host's window, which
    // asks nothing more.
    virtual void btnClose(const void* sender);
    bool accessibilityPerformEscape() override;
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;

    void applyDiscountCode();

    // Inputs.
    std::shared_ptr<DiscountViewControllerDelegate> delegate;
    std::string paymentoption;
    std::optional<std::string> accessKey;
    std::shared_ptr<Payment> payment;
    std::string bin_number;
    std::string savedcard_id;
    std::optional<std::string> discountedAmountAfterDiscount;
    std::optional<std::string> discountDescript;
    std::string discountCode;
    std::optional<double> payableAmount;
    std::optional<std::string> tdrCharge;

    // Outlets, connected by the scene.
    std::weak_ptr<platform::TextField> txtPromocode;
    std::weak_ptr<platform::Button> btnApplyButton;
    std::weak_ptr<platform::Label> lblAppliedCuoponCode;
    std::weak_ptr<platform::Label> lblPayAmount;
    std::weak_ptr<platform::Label> lblDiscountedAmount;
    std::weak_ptr<platform::Label> lblInfo;
    std::weak_ptr<platform::LayoutConstraint> widthOfBtnApply;
    std::weak_ptr<platform::View> viewOfRecord;
    std::weak_ptr<platform::View> viewOfApply;
    std::weak_ptr<platform::LayoutConstraint> heightOfRecord;
    std::weak_ptr<platform::LayoutConstraint> heightOFApplyView;

    bool isRequesting() const { return requesting_; }

    static inline const std::string appliedPrefix = "Applied coupon code: ";
    static inline const std::string successToast = "Discount applied successfully";

private:
    std::shared_ptr<DiscountViewController> self();
    void loadPanels();
    void showRecord(bool shown);
    void setApplyShown(bool shown);
    void showAppliedCode(const std::string& code);
    std::string payAmountText() const;
    void handle(const DiscountReply& reply, const std::string& sentCode);
    void accept(const DiscountReply& reply, const std::string& sentCode);

    std::shared_ptr<platform::View> card_;
    std::shared_ptr<platform::Button> close_;
    std::shared_ptr<platform::LayoutConstraint> recordHeight_;
    std::shared_ptr<platform::LayoutConstraint> applyHeight_;
    std::shared_ptr<platform::LayoutConstraint> applyWidth_;
    bool requesting_ = false;
};

} // namespace tarnwick
