#include "checkout/entry/CheckoutEntry.h"

#include "checkout/entry/CheckoutStoryboard.h"
#include "checkout/host/Constants.h"
#include "checkout/host/Logger.h"
#include "checkout/host/boolConstant.h"
#include "checkout/host/color.h"
#include "checkout/session/CheckoutRootController.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationWindow.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <cstdlib>

namespace tarnwick {

using platform::ModalPresentationStyle;
using platform::ViewController;

namespace {

struct EntryState {
    bool isNavigation = true;
    // The checkout last presented; it is on screen until it is dismissed.
    std::weak_ptr<platform::NavigationController> shown;
    // Its first screen, which holds it up until the host has heard its result.
    std::weak_ptr<CheckoutRootController> root;
};

EntryState& state()
{
    static EntryState entry;
    return entry;
}

bool systemVersionAtLeast13()
{
    return std::atoi(platform::Application::shared().systemVersion().c_str()) >= 13;
}

std::shared_ptr<ViewController> keyWindowRoot()
{
    const auto window = platform::Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

// The checkout takes the colours its own bar was given (by the bars' process-wide appearance).
void copyBarColours(const platform::NavigationBar& bar)
{
    if (const auto background = bar.backgroundColor())
        color::navigationColor = *background;
    if (const auto tint = bar.barTintColor())
        color::barTintColor = *tint;
    const auto& attributes = bar.titleTextAttributes();
    const auto foreground = attributes.find(platform::TextAttributeKey::foregroundColor);
    if (foreground == attributes.end())
        return;
    if (const auto* title = std::get_if<platform::Color>(&foreground->second)) {
        color::white = *title;
        color::timerLabelColor = *title;
    }
}

// Why another checkout may not open now: nothing when none is under way.
const char* whyNotNow()
{
    const auto root = state().root.lock();
    if (root && root->awaitsResult())
        return "a checkout is still waiting for its payment's outcome; this one is not opened and reports no result";
    const auto checkout = state().shown.lock();
    if (checkout && checkout->presentingViewController())
        return "a checkout is already open; this one is not opened and reports no result";
    return nullptr;
}

} // namespace

void CheckoutEntry::open(std::shared_ptr<Payment> payment, std::shared_ptr<ViewController> isFrom, Place place)
{
    // The host opens one checkout at a time, until it has heard its result: the one under way goes on
    // untouched.
    if (const char* reason = whyNotNow()) {
        Logger::logError("invokePaymentOptionsView", reason);
        return;
    }
    CheckoutStoryboard::registerScenes();
    const auto storyboard = Constants::getStoryboardInstance();
    const auto controller = std::dynamic_pointer_cast<CheckoutRootController>(
        storyboard ? storyboard->instantiateViewController("KovViewController") : nullptr);
    if (!controller)
        return;
    controller->payment = std::move(payment);
    controller->kovCallBack = PayWithTarnwick::callBack();
    if (systemVersionAtLeast13())
        controller->setModalInPresentation(true);

    std::shared_ptr<ViewController> presenter;
    if (place == Place::overHostScreens) {
        const bool presentedHost = isFrom && isFrom->presentingViewController();
        if (presentedHost)
            Logger::printLine("present");
        presenter = presentedHost ? isFrom : keyWindowRoot();
    }

    state().isNavigation = false;
    boolConstant::isNavigation = false;
    const auto navigation = std::make_shared<platform::NavigationController>(controller);
    navigation->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    copyBarColours(navigation->navigationBar());
    if (presenter) {
        if (!isFrom)
            presenter->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
        presenter->present(navigation, true);
    } else {
        // Nothing to present over: the host would otherwise hear nothing at all.
        platform::PresentationWindow::present(navigation, windowTitle);
    }
    state().shown = navigation;
    state().root = controller;
}

bool CheckoutEntry::isNavigation() { return state().isNavigation; }

} // namespace tarnwick
