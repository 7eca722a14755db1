#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/modes/LogoLoader.h"
#include "checkout/modes/ScreenHandOff.h"
#include "checkout/session/FirstWorkingScreen.h"
#include "platform/foundation/Json.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

namespace platform {
    class Button;
    class Control;
    class Label;
    class TableView;
    class View;
}

// The first screen of a checkout whose session offers cashback coupons: the cashback budget, the total
// of the coupons chosen so far and the offered coupons, each with its logo and a details button. A tap
// on a row chooses or drops its coupon within the budget; the chosen ids go into the record, which
// carries them into every payment form. Proceed opens the mode chooser over this screen; cancel and the
// bar's back control take the checkout's cancel road. Taken off the stack, it ends the checkout.
class CouponViewController : public CheckoutViewController,
                             public FirstWorkingScreen,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
public:
    static inline const std::string overBudgetToastMessage = "sorry! you can not select more coupons";
    static inline const std::string proceedSegue = "proceedToPay";
    static inline const std::string detailsSegue = "CouponDetailsSegue";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Popped (not merely covered): ends the checkout through the root, or closes it when there is none.
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Paints the header `view` and the bottom bar, sets the title and puts the countdown in the bar.
    virtual void createGradientLayer(platform::View& view);
    // "btnProceedPay:": the mode chooser, online; offline a toast.
    virtual void btnProceedPay(const void* sender);
    // "cancelTransaction:": the reason screen or the cancel confirmation.
    virtual void cancelTransaction(const void* sender);
    // The bar's back control cancels; this screen never pops itself.
    void btnBackNav(const void* sender) override;
    // "btnViewDetailsWithSender:": the details of the coupon whose row holds `sender`, online.
    virtual void btnViewDetails(platform::Control& sender);
    void prepare(platform::Segue& segue, platform::View* sender) override;

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& table, const platform::IndexPath& path) override;

    // `fullString` in `fullStringColor`, its first occurrence of `subString` in `subStringColor`.
    static platform::AttributedString createAttributedString(const std::string& fullString,
        platform::Color fullStringColor, const std::string& subString, platform::Color subStringColor);
    // "₹ " and the amount in its shortest form with a fractional part: 50 -> "₹ 50.0".
    static std::string amountText(double amount);

    std::weak_ptr<platform::Label> cashbackCoupon;
    std::weak_ptr<platform::Label> selectedCoupon;
    std::weak_ptr<platform::TableView> couponTable;
    std::weak_ptr<platform::Button> btnCancel;
    std::weak_ptr<platform::Button> btnProceedToPay;
    std::weak_ptr<platform::View> viewOfCoupans;
    std::weak_ptr<platform::View> viewOfCashback;
    std::weak_ptr<platform::View> viewOfSelectedCoupan;
    std::weak_ptr<platform::Label> lblLine;
    std::weak_ptr<platform::View> viewOfBottomButtons;

    // The offered coupons, in the session reply's order.
    std::vector<platform::Json> couponList;
    const std::string couponCell = "couponCell";
    double cashbackAmount = 0;
    // The worth of the chosen coupons together.
    double couponAmount = 0;
    // The rows' logos, made when the view loads.
    std::shared_ptr<LogoLoader::ImageCache> cache;

private:
    std::shared_ptr<CouponViewController> self();
    void loadHeader(platform::View& root);
    void loadBar(platform::View& root);
    std::shared_ptr<platform::View> amountBox(
        const std::string& caption, std::weak_ptr<platform::Label>& amount, platform::View& header);
    void showToastAboveBar(const std::string& message);
    const platform::Json* entryAt(int row) const;

    std::shared_ptr<LogoLoader> logos_;
    ScreenHandOff handOff_;
};

} // namespace tarnwick
