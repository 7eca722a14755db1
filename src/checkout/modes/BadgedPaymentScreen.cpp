/*
 * Adds a Pay button and a badge strip to the shared payment chrome. Loading creates the strip with
 * the screen as its data source and delegate, and the screen passes the strip's questions on to a
 * helper object. The refresh mode chosen at construction decides whether each appearance rebuilds
 * the chrome or only places the countdown again.
 */
#include "checkout/modes/BadgedPaymentScreen.h"

#include "checkout/modes/CancelAction.h"
#include "checkout/modes/TileGrid.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace tarnwick {

using platform::Rect;

BadgedPaymentScreen::BadgedPaymentScreen(Refresh refresh)
    : refresh_(refresh)
{
}

void BadgedPaymentScreen::loadPayChrome()
{
    loadChrome("Pay", "btnCancel:");
    // `shared_from_this()` needs a `shared_ptr` that already owns the screen, so this cannot run
    // from the constructor.
    const auto self = std::static_pointer_cast<BadgedPaymentScreen>(shared_from_this());
    if (const auto pay = btnPay.lock())
        pay->addTarget(self, &BadgedPaymentScreen::btnPayAction, "btnPay:");
    const auto strip = SecurityBadgeStrip::makeCollectionView({});
    strip->setDataSource(self);
    strip->setDelegate(self);
    // The root view keeps the strip alive; `collectionBanner` is only a weak outlet.
    view()->addSubview(strip);
    collectionBanner = strip;
    badges_ = std::make_shared<SecurityBadgeStrip>(strip);
}

Rect BadgedPaymentScreen::layoutPayChrome()
{
    const Rect content = layoutChrome();
    const double top = TileGrid::placeBadgeStrip(collectionBanner.lock().get(), content);
    // The rest of the content area below the badges: a bottom at 700 and a top of 260 leave 440.
    // If the strip reaches past the bottom, the height is 0 rather than negative.
    return Rect(0, top, content.width(), std::max(0.0, content.maxY() - top));
}

void BadgedPaymentScreen::chromeWillAppear()
{
    if (refresh_ == Refresh::EveryAppearance)
        PaymentScreen::chromeWillAppear();
    else
        placeCountdown();
}

void BadgedPaymentScreen::viewDidAppear(bool animated)
{
    PaymentScreen::viewDidAppear(animated);
    // The notice waits for the base class to finish its own appearance step.
    if (refresh_ == Refresh::EveryAppearance)
        showTimersContent();
}

void BadgedPaymentScreen::createGradientLayer()
{
    // With no payable amount the total is blanked first, so no earlier text remains when the base
    // class repaints.
    if (const auto total = lblTotalAmount.lock(); total && !payableAmount)
        total->setText("");
    PaymentScreen::createGradientLayer();
}

void BadgedPaymentScreen::cancelTransaction(const void*) { CancelAction::run(*this, payment, reportingCallback()); }

void BadgedPaymentScreen::btnBackNav(const void*) { backButtonAction(); }

std::shared_ptr<PaymentCallBack> BadgedPaymentScreen::reportingCallback() const { return paymentCallback; }

int BadgedPaymentScreen::numberOfItemsInSection(platform::CollectionView& asking, int section)
{
    // `badges_` is set last in `loadPayChrome`, after the strip already knows its data source; a
    // question before then gets an empty answer.
    return badges_ ? badges_->numberOfItemsInSection(asking, section) : 0;
}

std::shared_ptr<platform::CollectionViewCell> BadgedPaymentScreen::cellForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    return badges_ ? badges_->cellForItemAt(asking, path) : nullptr;
}

std::optional<platform::Size> BadgedPaymentScreen::sizeForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    // Before the helper exists the answer is an explicit zero size, not an empty optional.
    return badges_ ? badges_->sizeForItemAt(asking, path) : platform::Size {};
}

} // namespace tarnwick
