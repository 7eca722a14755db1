#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/modes/ModeScreenInputs.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/ScreenHandOff.h"

#include <memory>
#include <string>

namespace tarnwick {

namespace platform {
    class Button;
    class Label;
    class View;
}

// The base of the payment screens that show the full chrome: the amount panel with the payable amount,
// the convenience fee the customer bears in this mode and the session countdown; the button bar with the
// cancel button (and a pay button on screens that pay from the bar). The chrome is painted again on every
// appearance, which also brings the shared countdown back to the screen on top.
//
// A screen builds its content in `loadView` after calling `loadChrome`, places it in the rectangle that
// `layoutChrome` leaves, and opens its next screen through `handOff`.
class PaymentScreen : public CheckoutViewController, public virtual ModeScreenInputs {
public:
    void viewWillAppear(bool animated) override;

    // Paints the panel and the bar and fills the panel's texts and the title.
    virtual void createGradientLayer();
    // What every appearance does to the chrome: paints it all again. A screen whose panel shows what
    // only its own actions write (an applied discount) brings back just the countdown instead.
    virtual void chromeWillAppear();
    // The fee the customer pays on top with `paymentMode`; 0 when the merchant bears it.
    virtual double getConvenienceChargeAmount(const std::string& paymentMode) const;
    // Places the session's no-connection label on this screen (screens that show it call this when they
    // have appeared).
    virtual void showTimersContent();
    // The cancel button's action ("cancelTransaction:").
    virtual void cancelTransaction(const void* sender);
    // The cancel button's question, answered to `reportTo`.
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;

    std::weak_ptr<platform::View> viewOfPayAmount;
    std::weak_ptr<platform::Label> lblTotalAmount;
    std::weak_ptr<platform::Label> lblConvenienceFee;
    std::weak_ptr<platform::Label> lblPayableAmount;
    std::weak_ptr<platform::View> viewOfBtnCancel;
    std::weak_ptr<platform::Button> btnCancel;
    std::weak_ptr<platform::Button> btnPay;
    std::weak_ptr<platform::Label> lblLine;

protected:
    // Builds the panel and the bar into the loaded root view and connects the outlets; the cancel button
    // sends `cancelTransaction` under the action name `cancelAction`. With `payTitle`, the bar also holds a
    // pay button with that title (its action is the screen's to attach) and the line between the two.
    void loadChrome(const std::string& payTitle = {}, const std::string& cancelAction = "cancelTransaction:");
    // Lays the panel and the bar out; answers the space left for the content.
    platform::Rect layoutChrome();
    // Moves the session countdown into this screen's panel.
    void placeCountdown();

    ScreenHandOff handOff;

    // Where a screen's copy of the chrome departs from the common one: how its bar is painted, and
    // whether an absent payable amount shows as 0 (else the total is left as it was).
    struct ChromeStyle {
        PaymentScreenChrome::BarStyle bar;
        bool absentAmountAsZero = false;
    };
    ChromeStyle chromeStyle;
};

} // namespace tarnwick
