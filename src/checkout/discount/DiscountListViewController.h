#pragma once

#include "checkout/discount/DiscountListViewControllerDelegate.h"
#include "checkout/kit/CheckoutViewController.h"
#include "checkout/kit/CustomAlertViewControllerDelegate.h"
#include "checkout/modes/CardScreenInputs.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class DiscountReply;

namespace platform {
    class Button;
    class Control;
    class Label;
    class TableView;
    class TextField;
    class View;
}

// The discount list (scene "DiscountListViewController"), pushed by the card and saved-card screens: the
// session's codes for the mode, each with its own Apply, and a field for a typed code. A code is sent to
// the gateway with the card context; an accepted one is announced in the custom alert, whose OK hands the
// mode's entry to `delegate` and pops the list. Back pops it without handing anything back.
//
// The opener sets the inputs (the card-screen inputs and the members below) before pushing it.
class DiscountListViewController : public CheckoutViewController,
                                   public CardScreenInputs,
                                   public platform::TextFieldDelegate,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public CustomAlertViewControllerDelegate {
public:
    static inline const std::string sceneIdentifier = "DiscountListViewController";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The amount panel, without the session countdown, and the styling of the voucher controls; built
    // once, when the list loads.
    virtual void createGradientLayer();
    // OK ("btnOk:"): hands the entry kept so far to the delegate and pops the list.
    virtual void btnOk(const void* sender);
    // Apply ("btnApply:") for the typed code.
    virtual void btnApply(const void* sender);
    virtual double getConvenienceChargeAmount(const std::string& paymentMode) const;
    // Apply turns blue and usable while the typed code would be one character or longer.
    bool shouldChangeCharactersIn(platform::TextField& field, platform::TextRange range, const std::string& replacement) override;
    // Back pops the list without handing anything back (Escape, through the bar's back control, too);
    // closing the host's window takes the same road and asks nothing.
    void btnBackNav(const void* sender) override;
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    // A row's Apply: its tag is the row. Editing in the screen ends first.
    void btnApplyCoupan(platform::Control& sender);
    // The acceptance alert's OK: the hand-back.
    void discountStatus(bool status) override;

    // Sends `coupan` with the card context; the reply is handled when it arrives.
    void applyDiscountCode(const std::string& coupan);

    // Inputs beyond the card-screen ones.
    std::string paymentoption;
    std::string savedcard_id;
    std::shared_ptr<DiscountListViewControllerDelegate> delegate;
    std::vector<platform::Json> coupanList;
    std::string cardNumber;
    std::string bin_number;

    // The accepted entry for `paymentoption`, as an object; empty until a code is accepted.
    platform::Json discountCopanResponse = platform::Json::emptyObject();

    // Outlets, connected by the scene.
    std::weak_ptr<platform::View> viewOfEnterVoucher;
    std::weak_ptr<platform::TextField> txtVoucherCode;
    std::weak_ptr<platform::Button> btnApplyVoucher;
    std::weak_ptr<platform::Label> lblErrorCode;
    std::weak_ptr<platform::TableView> tblCoupanList;
    std::weak_ptr<platform::View> viewOfPopup;
    std::weak_ptr<platform::Label> lblSucceccMsg;
    std::weak_ptr<platform::View> viewOfPayAmount;
    std::weak_ptr<platform::Label> lblTotalAmount;
    std::weak_ptr<platform::Label> lblConvenienceFee;
    std::weak_ptr<platform::Label> lblPayableAmount;
    std::weak_ptr<platform::Button> btnOkButton;

    // Whether a code is on its way to the gateway: a further Apply waits for its reply.
    bool isRequesting() const { return requesting_; }

private:
    std::shared_ptr<DiscountListViewController> self();
    void loadVoucherEntry();
    void setApplyEnabled(bool enabled);
    void startApplying(const std::string& code);
    void handle(const DiscountReply& reply);
    void showAcceptance(const DiscountReply& reply);
    void showRefusal(const DiscountReply& reply);
    void setErrorText(const std::string& text);

    bool requesting_ = false;
};

} // namespace tarnwick
