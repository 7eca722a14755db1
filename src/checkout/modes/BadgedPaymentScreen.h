#pragma once

#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/modes/PaymentScreen.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"

#include <memory>

namespace tarnwick {

class PaymentCallBack;

namespace platform {
    class CollectionView;
}

// The payment screen chrome of the saved-card, UPI address and wallet screens: the full chrome of
// `PaymentScreen` with a "Pay" button beside "Cancel" in the bar, the row of security badges under the
// amount panel, and back actions that return to the mode chooser.
//
// How a screen uses it:
// - `loadView`: call `loadPayChrome()` first, then add the screen's own content to the root view.
// - `viewDidLayoutSubviews`: `layoutPayChrome()` places the panel, the bar and the badges and answers the
//   rectangle left for the content. A screen whose gradients follow every size change (the wallet screen)
//   calls `createGradientLayer()` there as well.
// - The Pay button sends "btnPay:" to `btnPayAction`, the Cancel button "btnCancel:" to
//   `cancelTransaction` (the outlets own the names `btnPay` and `btnCancel`). Cancel opens the reason
//   screen or the confirmation and reports through `reportingCallback()`: `paymentCallback` unless the
//   screen names its callback otherwise.
// - Both back actions (`btnBackNav`, the navigation bar's back control, and `tarnBack`) pop the screen
//   without a report; the session countdown keeps running.
// - The screen is its badge strip's data source and delegate (`collectionBanner`); a screen with no other
//   collection view needs nothing more.
// - The total reads the payable amount, or nothing when none was handed over; the fee line follows the
//   session reply for `paymentMode` (see PaymentScreen). Repainting replaces the earlier gradients.
class BadgedPaymentScreen : public PaymentScreen,
                            public platform::CollectionViewDataSource,
                            public platform::CollectionViewDelegate {
public:
    // When the chrome refreshes itself.
    enum class Refresh {
        // UPI address and wallet: the panel and the bar are rebuilt whenever the screen is about to show,
        // and the session's no-connection notice is put on the screen once it shows.
        EveryAppearance,
        // Saved cards: an appearance only takes the countdown back into the panel (what the screen wrote
        // into the panel stays) and the notice is never shown; the screen rebuilds through
        // `createGradientLayer()` when it wants its panel back.
        OnRequest,
    };

    explicit BadgedPaymentScreen(Refresh refresh = Refresh::EveryAppearance);

    void viewDidAppear(bool animated) override;

    void chromeWillAppear() override;
    void createGradientLayer() override;
    void cancelTransaction(const void* sender) override;
    void btnBackNav(const void* sender) override;
    // The Pay button's action ("btnPay:").
    virtual void btnPayAction(const void* sender) = 0;
    // Where the cancel report goes, and the callback the reason screen gets.
    virtual std::shared_ptr<PaymentCallBack> reportingCallback() const;

    // The badge strip: the four badges in order, a quarter of (screen width - 30) by 60 each; any other
    // collection view asking gets nothing.
    int numberOfItemsInSection(platform::CollectionView& asking, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItemAt(
        platform::CollectionView& asking, const platform::IndexPath& path) override;
    std::optional<platform::Size> sizeForItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;

    std::weak_ptr<platform::CollectionView> collectionBanner;

protected:
    // The panel, the bar with Cancel, Pay and the line between them, and the badge strip.
    void loadPayChrome();
    platform::Rect layoutPayChrome();

private:
    Refresh refresh_;
    std::shared_ptr<SecurityBadgeStrip> badges_;
};

} // namespace tarnwick
