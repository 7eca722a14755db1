/*
 * Builds, lays out and repaints the amount panel and button bar that payment screens share. The
 * root view owns the built views, while the screen keeps weak outlets and locks them at each use,
 * so a part that was not built is passed over. `loadChrome` has to come first, because painting
 * and layout work on the outlets it fills. The total comes from the screen's own `payableAmount`,
 * the fee from the session reply in `payment`.
 */
#include "checkout/modes/PaymentScreen.h"

#include "checkout/host/stringConstants.h"
#include "checkout/modes/CancelAction.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/SessionReply.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace tarnwick {

using Chrome = PaymentScreenChrome;

void PaymentScreen::viewWillAppear(bool animated)
{
    CheckoutViewController::viewWillAppear(animated);
    chromeWillAppear();
}

void PaymentScreen::chromeWillAppear() { createGradientLayer(); }

void PaymentScreen::placeCountdown()
{
    if (const auto panel = viewOfPayAmount.lock())
        Chrome::placeCountdown(*view(), *panel);
}

void PaymentScreen::createGradientLayer()
{
    const auto& root = *view();
    const auto total = lblTotalAmount.lock();
    const auto fee = lblConvenienceFee.lock();
    // The text is emptied first, so a fee from an earlier painting does not linger when the
    // customer does not bear it.
    if (fee) {
        fee->setText("");
        if (SessionReply::isTdrOnCustomer(payment.get())) {
            fee->setHidden(false);
            fee->setText(Chrome::convenienceFeeText(getConvenienceChargeAmount(paymentMode)));
        }
    }
    // This tests whether an amount is present, not whether it is non-zero: a present 0 is written
    // as zero, while an absent one leaves the label alone unless the style asks for 0.
    if (total && (payableAmount || chromeStyle.absentAmountAsZero))
        total->setText(Chrome::moneyText(payableAmount.value_or(0)));
    setTitle(stringConstants::navigationTitle());
    Chrome::paintAmountPanel(root, viewOfPayAmount.lock().get(), { total.get(), lblPayableAmount.lock().get(), fee.get() });
    Chrome::paintButtonBar(root, viewOfBtnCancel.lock().get(),
        { btnCancel.lock().get(), btnPay.lock().get(), lblLine.lock().get() }, chromeStyle.bar);
}

double PaymentScreen::getConvenienceChargeAmount(const std::string& mode) const
{
    return SessionReply::convenienceCharge(payment.get(), mode);
}

void PaymentScreen::showTimersContent() { Chrome::placeNoConnectionLabel(*view()); }

void PaymentScreen::cancelTransaction(const void*) { CancelAction::run(*this, payment, paymentCallback); }

bool PaymentScreen::askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo)
{
    // The result is true whatever `run` does; the outcome itself goes to `reportTo`.
    CancelAction::run(*this, payment, reportTo);
    return true;
}

void PaymentScreen::loadChrome(const std::string& payTitle, const std::string& cancelAction)
{
    const auto& root = view();
    const auto panel = Chrome::makeAmountPanel();
    root->addSubview(panel.panel);
    viewOfPayAmount = panel.panel;
    lblTotalAmount = panel.total;
    lblPayableAmount = panel.caption;
    lblConvenienceFee = panel.fee;

    const auto bar = Chrome::makeButtonBar();
    root->addSubview(bar);
    viewOfBtnCancel = bar;
    const auto cancel = Chrome::makeBarButton("Cancel");
    bar->addSubview(cancel);
    // `shared_from_this` needs the screen to be held by a shared_ptr already, so the chrome cannot
    // be loaded from a constructor.
    cancel->addTarget(
        std::static_pointer_cast<PaymentScreen>(shared_from_this()), &PaymentScreen::cancelTransaction, cancelAction);
    btnCancel = cancel;
    // Without a title, `btnPay` and `lblLine` stay empty, and the cancel button later gets the
    // full width of the bar.
    if (payTitle.empty())
        return;
    const auto pay = Chrome::makeBarButton(payTitle);
    bar->addSubview(pay);
    btnPay = pay;
    const auto line = std::make_shared<platform::Label>();
    line->setBackgroundColor(platform::Color::white());
    bar->addSubview(line);
    lblLine = line;
}

platform::Rect PaymentScreen::layoutChrome()
{
    const auto bar = viewOfBtnCancel.lock();
    const platform::Rect content = Chrome::layout(*view(), viewOfPayAmount.lock().get(), bar.get());
    // The order matters: `layoutBar` divides the width that `layout` has just given the bar.
    if (bar)
        Chrome::layoutBar(*bar, { btnCancel.lock().get(), btnPay.lock().get() }, lblLine.lock().get());
    return content;
}

} // namespace tarnwick
