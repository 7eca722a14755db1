#pragma once

#include "checkout/kit/ViewControllerUtilities.h"
#include "platform/ui/Color.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::platform {
class Button;
}

namespace tarnwick {

class PaymentCallBack;

// The base of every checkout screen: the shared navigation bar (white title over a left-to-right gradient
// that also covers the status bar) with the checkout's back control, the default back actions, and the
// shared utilities. A screen decides what its back control does by overriding `btnBackNav`, and what
// buttons wired to `tarnBack` do by overriding that.
class CheckoutViewController : public platform::ViewController, public ViewControllerUtilities {
public:
    // Styles the navigation controller's bar (when there is one) and installs the back control.
    void setNavigationGradient();
    // The layer drawn at its frame size, stretchable over any size; nothing for an empty layer.
    static std::optional<platform::Image> getImageFrom(const platform::GradientLayer& gradientLayer);
    // The bar's left-to-right gradient of `colors` at `size`, stretchable; drawn once per process for each
    // size and set of colours (main thread), so that every screen's bar shows the very same pixels.
    static std::optional<platform::Image> barGradientImage(platform::Size size, const std::vector<platform::Color>& colors);
    // Hides the system back button; the left item becomes a 40 x 40 control with the 26 x 26 "imgBack"
    // at (10, 10), whose tap sends `btnBackNav` with the tap recogniser as the sender.
    void setNavigationBarBackButton();

    // The back control's action ("btnBackNav:"); does nothing unless the screen overrides it.
    virtual void btnBackNav(const void* sender);
    // The back action of buttons ("tarnBackWithSender:"); pops with animation by default.
    virtual void tarnBack(platform::Button* sender);
    // Pops with animation; nothing without a navigation controller.
    virtual void backButtonAction();
    // The host's window is being closed while this screen is the checkout's top: asks this screen's own
    // question for leaving (its cancel, or the bank page's back question) and sends the report that the
    // answer gives to `reportTo`. False when the screen has no such question (the default): the checkout's
    // root then answers for it.
    virtual bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo);
    // The session has run out while this screen is presented over the checkout. True when the screen stays
    // to settle what it has under way at the gateway and closes itself once that is known; false (the
    // default) when it can go at once.
    virtual bool settleBeforeExpiry();
    // Pops with animation to the first controller of the stack, counted from the root, that is a `T`;
    // nothing when there is none or no navigation controller.
    template <class T> void poptoSpecificVC()
    {
        const auto navigation = navigationController();
        if (!navigation)
            return;
        for (const auto& controller : navigation->viewControllers()) {
            if (dynamic_cast<T*>(controller.get())) {
                navigation->popToViewController(*controller, true);
                return;
            }
        }
    }

    // The navigation controller's bar gets a gradient background of the two colours, in this order.
    void setNavigationColor(platform::Color startColor, platform::Color endColor);
    void setNaviTitleWithBarTintColor() { }
    // A 30 x 30 button showing "imgBack" tinted white; it sends `tarnBack`.
    void setNaviBackButton();
    // A 26 x 26 button ("ic_back" when black, "left-arrow" otherwise) and a 200 x 20 title in black or
    // white; both send `tarnBack`.
    void setNaviBackButtonWithLabe(const std::string& strTitle, bool isSetBlack);
    // A 20 x 20 "imgBackArrow" button and a 160 x 20 title button; both send `backButtonAction`.
    void NaviCircleBack(const std::string& Title);

private:
    void popAnimated();
    std::shared_ptr<platform::Button> makeTarnBackButton(platform::Rect frame);
};

} // namespace tarnwick
