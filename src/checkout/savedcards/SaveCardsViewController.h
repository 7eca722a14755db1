#pragma once

#include "checkout/discount/DiscountListViewControllerDelegate.h"
#include "checkout/modes/BadgedPaymentScreen.h"
#include "checkout/modes/SavedCardsInputs.h"
#include "checkout/session/BankPage.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarnwick {

namespace platform {
    class ActivityIndicatorView;
    class BarButtonItem;
    class Button;
    class Control;
    class ImageView;
    class Label;
    class LayoutConstraint;
    class ScrollView;
    class TableView;
    class TextField;
    class View;
}

// The saved-card payment screen: the customer picks one of the cards the gateway stored for them, types
// its CVV (or ticks that it has none), may apply a discount code, and pays through the bank page with the
// card's id and the encrypted CVV. A stored card can be removed at the gateway from its row.
//
// The CVV lives only in the field and in `selectedCVV` for one card selection; it leaves the screen only
// encrypted, in the bank page's form, and is never written to the console.
class SaveCardsViewController : public BadgedPaymentScreen,
                                public SavedCardsInputs,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public platform::TextFieldDelegate,
                                public DiscountListViewControllerDelegate {
public:
    static inline const std::string paymentOption = "savedcardview";
    static inline const std::string noCardsMessage = "Saved cards are not available";
    static inline const std::string removalFailedMessage = "Unable to delete card";

    SaveCardsViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The amount panel with the caption "Payable Amount", and the discount count line recoloured.
    void createGradientLayer() override;
    std::shared_ptr<PaymentCallBack> reportingCallback() const override;

    // Start-up and selection.
    // Makes the stored card at `index` the selected one and resets the CVV, the tick and any discount;
    // an index outside the list changes nothing.
    void cardSelected(int index);
    void setTableHeight();
    void checkLabelNoCardsHiddenShow();
    void setToolBarToTextField(platform::TextField& textfield);
    // The Done bar's action ("doneButton_ClickedWithSender:"): ends editing, which commits the CVV.
    void doneButton_Clicked(platform::BarButtonItem& sender);
    void startIndicator();
    void stopAnimating();

    // Paying.
    // The no-CVV tick ("btnHideTextfield:").
    virtual void btnHideTextfield(const void* sender);
    // Pay ("btnPay:"): the checks, then the bank page. Nothing while a bank page is on its way.
    void btnPayAction(const void* sender) override;
    void prepareCheckOut(bool isCVVChecked);
    // Base64 of `text` encrypted with the session's public key; "" when that fails.
    std::string rsaEncryption(const std::string& text) const;
    // The eight entries this screen hands to the bank page.
    BankPage::Params checkOutParams(bool isCVVChecked) const;

    // Removing a stored card.
    // A row's remove button ("btnDeleteSaveCardsWithSender:"): confirm, then ask the gateway.
    void btnDeleteSaveCards(platform::Control& sender);
    // Asks the gateway to forget the card `saveCardId`; the answer goes to `callBack`. Nothing while a
    // removal of that card is under way.
    void removeCard(const std::string& saveCardId, const std::shared_ptr<SaveCardsViewController>& callBack);
    // The gateway's answer about `saveCardId` as text: the reply object written out again, a transport
    // error's description, or "Error occuerd". Only a reply whose "status" is the number 1 removes the
    // card, found by its id in the list as it is then (nothing when it is gone already).
    void callBackFromDeleteCardsAPI(const std::string& data, const std::string& saveCardId);

    // Discount codes.
    virtual void btnApplyVoucher(const void* sender);
    virtual void btnClosedCoupan(const void* sender);
    void callDiscountView();
    void updateDiscountValues(const platform::Json& response) override;

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& table, const platform::IndexPath& path) override;

    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool shouldChangeCharactersIn(platform::TextField& field, platform::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;

    // State.
    std::optional<std::string> selectedcardType;
    std::string selectedCVV;
    std::optional<std::string> selectedSaveCardId;
    int selectedIndex = 0;
    bool isCVVBtnSelected = false;
    std::vector<int> cvvSelectedFlag;
    std::shared_ptr<platform::ActivityIndicatorView> actIndi;
    std::shared_ptr<platform::Label> lblNoCardsAvailable;
    std::string discountCode;
    std::vector<platform::Json> coupanList;
    bool isFirstLoad = true;

    // Outlets.
    std::weak_ptr<platform::TableView> tblSaveCards;
    std::weak_ptr<platform::View> viewofVoucher;
    std::weak_ptr<platform::View> viewOfApplyVoucher;
    std::weak_ptr<platform::View> viewOfAppliedVoucher;
    std::weak_ptr<platform::Label> lblVoucherAvvailable;
    std::weak_ptr<platform::Label> lblTotalPayment;
    std::weak_ptr<platform::Label> lblAppliedVoucher;
    std::weak_ptr<platform::Label> lblCoupanAppliedPrice;
    std::weak_ptr<platform::Label> lblDiscountedAmount;
    std::weak_ptr<platform::Label> lblDiscountedConFee;
    std::weak_ptr<platform::Label> lblCardNumber;
    std::weak_ptr<platform::TextField> txtField;
    std::weak_ptr<platform::View> viewOfbg;
    std::weak_ptr<platform::ImageView> imgCards;
    std::weak_ptr<platform::ImageView> imgTickmark;
    std::shared_ptr<platform::Label> lblErrorcvvNumber;
    std::shared_ptr<platform::Label> lblConvenienceFeeTitle;

    // Layout constraints.
    std::shared_ptr<platform::LayoutConstraint> bottomOfAppliedVoucher;
    std::shared_ptr<platform::LayoutConstraint> bottomOfApplyVoucher;
    std::weak_ptr<platform::LayoutConstraint> heightOfTbl;
    std::shared_ptr<platform::LayoutConstraint> topOfCardView;
    std::shared_ptr<platform::LayoutConstraint> heightOfSelectedCardView;
    std::shared_ptr<platform::LayoutConstraint> bottomOfCardView;

private:
    std::shared_ptr<SaveCardsViewController> self();
    void loadCardPanel(platform::View& content);
    void loadVoucherArea(platform::View& content);
    void loadConstraints();
    // Places the table, the card panel and the discount area from the constraints.
    void layOutContent();
    void showErrorLine(const std::string& message);
    void centreToast(const std::string& message);
    // The no-CVV tick's image and its box's checked state follow `isCVVBtnSelected`.
    void showTick();
    // The stored card at `index` of the record, as an object (empty when it is none).
    platform::Json storedCard(int index) const;
    int storedCardCount() const;
    void confirmRemoval(const std::weak_ptr<platform::View>& sender);
    void removeStoredCard(const std::string& saveCardId);

    std::shared_ptr<platform::ScrollView> content_;
    // The parts of the discount area that no outlet names, placed with the ones that do.
    struct VoucherParts {
        std::shared_ptr<platform::Button> apply;
        std::shared_ptr<platform::Button> close;
        std::shared_ptr<platform::Label> discountCaption;
        std::shared_ptr<platform::Label> discountedCaption;
        std::shared_ptr<platform::Label> totalCaption;
    } voucher_;
    std::shared_ptr<platform::LayoutConstraint> tableHeight_;
    // The no-CVV box: its words, with `imgTickmark` attached as its label.
    std::weak_ptr<platform::Button> noCvvBox_;
    // The cards whose removal is under way.
    std::set<std::string> removing_;
};

} // namespace tarnwick
