#pragma once

#include "checkout/discount/DiscountListViewControllerDelegate.h"
#include "checkout/discount/DiscountViewControllerDelegate.h"
#include "checkout/modes/CardScreenInputs.h"
#include "checkout/modes/PaymentScreen.h"
#include "checkout/session/BankPage.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TextFieldDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class AppliedDiscountPanel;
class CardExpiryLists;
class CheckBox;
class SecurityBadgeStrip;
class TextField;

namespace platform {
    class BarButtonItem;
    class CollectionView;
    class ImageView;
    class LayoutConstraint;
    class ScrollView;
    class TableView;
    class TextField;
    class Toolbar;
}

// Card entry: the customer types a new debit or credit card (the number regrouped in fours with its
// brand shown, the name, expiry month and year from drop-down lists, the CVV or the no-CVV box, the
// save-card box), may apply a discount code, and pays. Pay checks the fields, encrypts the card with the
// session's public key and hands the twelve-entry card form to the bank page. Opened by the mode
// chooser for debit and credit cards, and by the EMI plan screen with the chosen plan.
//
// The card data lives only in the fields and in the encrypted form; nothing of it is logged or kept.
class CardView : public PaymentScreen,
                 public CardScreenInputs,
                 public platform::TextFieldDelegate,
                 public DiscountListViewControllerDelegate,
                 public DiscountViewControllerDelegate {
public:
    static constexpr double expiryRowHeight = 121;
    // Typed characters each field takes before it refuses more; a number of unknown brand stops at 19.
    static constexpr std::size_t monthFieldLimit = 5;
    static constexpr std::size_t cvvFieldLimit = 4;
    static constexpr std::size_t unknownBrandDigitLimit = 19;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // A touch outside the fields leaves the keyboard up.
    void touchesBegan() override { }

    // The back control and back buttons pop with animation; "Change plan" (EMI only) pops at once.
    void btnBackNav(const void* sender) override;
    void tarnBack(platform::Button* sender) override;
    virtual void btnChangePlan(const void* sender);

    // The chrome with the caption "Payable Amount", built at load and again when a discount is
    // removed; an appearance only brings the countdown back, so an applied discount stays on show.
    void createGradientLayer() override;
    void chromeWillAppear() override;
    // The cancel button ("btnCancelClicked:"): closes the drop-downs, then the reason screen or the cancel
    // confirmation.
    void cancelTransaction(const void* sender) override;

    // Expiry drop-downs.
    void SetMonthAndYearArray();
    virtual void btnSelectMonth(const void* sender);
    virtual void btnSelectYear(const void* sender);

    // Input handling.
    void setUp();
    void SetBorderToTextFields();
    virtual void doneButton_Clicked(platform::BarButtonItem& sender);
    virtual void cvvBtnClick(const void* sender);
    bool textFieldShouldBeginEditing(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    bool shouldChangeCharactersIn(
        platform::TextField& field, platform::TextRange range, const std::string& replacement) override;
    // The brand check of a pending change to a number of five or more characters.
    bool cardNumberDidChange(platform::TextRange range);

    // Validation and the card payment form.
    virtual void payButtonAction(const void* sender);
    // True when some entry is invalid; its error line shows.
    bool validateEntries();
    void setemptyText();
    bool cardvalidate();
    bool expiryDateYear();
    bool checkCVVCheckBoxes();
    // Opens the bank page with the card form; only after a validation without error.
    void prepareCheckOut();
    // The twelve-entry form Pay hands to the bank page, card values encrypted.
    BankPage::Params cardPaymentForm() const;
    // Base64 of the text encrypted with the session's public key; "" without a key or on failure.
    std::string rsaEncryption(const std::string& text) const;

    // Discount codes.
    void sortCoupanCode();
    virtual void btnApplyVoucher(const void* sender);
    virtual void btndiscountClick(const void* sender);
    virtual void btnClosedCoupan(const void* sender);
    void updateDiscountValues(const platform::Json& response) override;
    void updateDiscountValue(const std::string& finalAmount, const std::string& appliedCouponCode,
        const std::string& tdrCharge, const std::string& discountDescript) override;

    // Inputs of the EMI road.
    std::string emiBankObjString;
    bool isEmi = false;

    std::optional<std::string> discountedAmountAfterDiscount;
    std::optional<std::string> tdrCharge;
    std::optional<std::string> discountDescript;
    std::string discountCode;
    std::string selectedcardType;
    std::vector<platform::Json> coupanList;
    bool invalidEntries = false;
    bool isFirstLoad = true;
    std::shared_ptr<CardExpiryLists> expiryLists;

    std::weak_ptr<platform::TextField> cardNumberTextField;
    std::weak_ptr<platform::TextField> nameOnCardField;
    std::weak_ptr<platform::TextField> expiryDateTextField;
    std::weak_ptr<platform::TextField> cardCVVTextField;
    std::weak_ptr<TextField> txtYEar;
    std::weak_ptr<platform::View> viewOfCardNumber;
    std::weak_ptr<platform::ImageView> cardImageView;
    std::weak_ptr<platform::Label> cardNumberTextLabel;
    std::weak_ptr<platform::Label> nameErrorLabel;
    std::weak_ptr<platform::Label> expiryDateErrorLabel;
    std::weak_ptr<platform::Label> lblYearError;
    std::weak_ptr<platform::Label> cvvErrorLabel;
    std::weak_ptr<CheckBox> cvvCheckBox;
    std::weak_ptr<platform::Label> cvvCheckBoxLabel;
    std::weak_ptr<CheckBox> saveCardBox;
    std::weak_ptr<platform::Label> saveCardLabel;
    std::shared_ptr<platform::LayoutConstraint> heightOfMonthCardView;
    std::weak_ptr<platform::TableView> tblMonthList;
    std::weak_ptr<platform::TableView> tblYear;
    // The buttons over the month and year fields that open their lists.
    std::weak_ptr<platform::Button> monthListButton;
    std::weak_ptr<platform::Button> yearListButton;
    std::shared_ptr<platform::LayoutConstraint> widthOfTblMonthList;
    std::shared_ptr<platform::LayoutConstraint> widthOfTblYear;
    std::weak_ptr<platform::Label> pageHeading;
    std::weak_ptr<platform::Button> btnChangePlanButton;
    // The voucher area with its rows and lines.
    std::weak_ptr<AppliedDiscountPanel> viewofVoucher;
    std::weak_ptr<platform::CollectionView> collectionBanner;
    // The bar's buttons under this screen's names.
    std::weak_ptr<platform::Button>& payButton = btnPay;
    std::weak_ptr<platform::Button>& cancelButton = btnCancel;

private:
    friend class CardEntryScene;

    std::shared_ptr<CardView> self();
    void connectActions();
    bool cardNumberChange(platform::TextField& field, platform::TextRange range, const std::string& replacement);
    // Shows the brand of `digits` and keeps its key; answers whether there is one.
    bool showBrand(const std::string& digits);
    void showCardImage(const std::string& name);
    void showError(const std::weak_ptr<platform::Label>& line, const std::string& message);
    void showExpiryRow(bool shown);
    bool isNoCvvTicked() const;
    std::string cardNumberDigits() const;
    std::shared_ptr<platform::ViewController> instantiate(const std::string& scene) const;
    std::string discountPaymentOption() const;
    void toastCentre(const std::string& message);

    std::shared_ptr<SecurityBadgeStrip> badges_;
    std::shared_ptr<platform::Toolbar> toolbar_;
    std::weak_ptr<platform::ScrollView> form_;
    std::weak_ptr<platform::View> expiryRow_;
    std::vector<std::weak_ptr<platform::View>> expiryCaptions_;
};

} // namespace tarnwick
