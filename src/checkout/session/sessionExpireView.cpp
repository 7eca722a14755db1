/*
 * Builds the expiry screen and turns both ways of leaving it into a notification sent in the name
 * of the stack's first controller. The button posts at once and leaves the screen standing; a pop
 * posts later from the main queue and then dismisses the checkout itself. Both take the sender
 * from checkoutRoot(), which finds one only while the screen is on a navigation stack.
 */
#include "checkout/session/sessionExpireView.h"

#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/Spinner.h"
#include "checkout/session/CheckoutClosing.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace tarnwick {

using platform::Rect;

void sessionExpireView::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    const double width = root->bounds().width();
    const double middle = root->bounds().height() / 2;

    // The frames hang on the vertical middle of the bounds at load: in a view 320 wide and 600
    // high the title spans 190 to 220, the message 230 to 290 and the button 320 to 364.
    auto title = std::make_shared<platform::Label>(Rect(20, middle - 110, width - 40, 30));
    title->setText("Session expired");
    title->setFont(platform::Font::boldSystemFont(20));
    title->setTextAlignment(platform::TextAlignment::center);
    root->addSubview(title);

    auto message = std::make_shared<platform::Label>(Rect(20, middle - 70, width - 40, 60));
    message->setText("Your payment session has timed out. Please start the payment again.");
    message->setNumberOfLines(0);
    message->setTextAlignment(platform::TextAlignment::center);
    message->setTextColor(color::errorMsgDescription);
    root->addSubview(message);

    auto button = std::make_shared<platform::Button>(Rect(40, middle + 20, width - 80, 44));
    button->setTitle("Go back");
    button->setTitleColor(platform::Color::white());
    button->layer().setCornerRadius(4);
    button->addTarget(std::static_pointer_cast<sessionExpireView>(shared_from_this()), &sessionExpireView::btnBack,
        "btnBack:");
    root->addSubview(button);
    // brnBack is weak, so the button has to be in the view tree, which owns it, before the local
    // pointer goes.
    brnBack = button;
}

void sessionExpireView::viewDidLoad()
{
    if (auto item = navigationItem().backBarButtonItem())
        item->setEnabled(false);
    navigationItem().setHidesBackButton(true);
    view()->setBackgroundColor(color::mainViewBackground);
    if (auto button = brnBack.lock())
        button->setBackgroundColor(color::textColor);
}

void sessionExpireView::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // A screen that is merely covered by another one gets this call too; just a removal from the
    // stack goes on to the report.
    if (!isMovingFromParent())
        return;
    // After the pop has finished: once the root controller has reported, the post reaches no one (it is
    // this checkout's, and no other checkout hears it).
    std::weak_ptr<platform::NavigationController> checkout = navigationController();
    // The root is looked up here, while the screen is still on the stack, not when the block runs.
    // Both captures are weak, so the waiting block keeps neither controller alive. The post goes
    // first because the root has to hear of the expiry before the checkout is dismissed.
    platform::DispatchQueue::main().async([checkout, root = checkoutRoot()] {
        postSessionExpiry(root);
        CheckoutClosing::dismissCheckout(checkout.lock(), true);
    });
}

void sessionExpireView::backBtnAction(platform::BarButtonItem&) { }

void sessionExpireView::showWait(const std::string& text)
{
    waitSpinner_ = std::make_shared<Spinner>(text);
    view()->addSubview(waitSpinner_);
    // The keyboard rests on the checkout itself once the button has gone: there it says what it waits for.
    if (const auto navigation = navigationController())
        navigation->view()->setAccessibilityLabel(text);
    if (const auto button = brnBack.lock())
        button->setHidden(true);
}

void sessionExpireView::btnBack(platform::Control&) { postSessionExpiry(checkoutRoot()); }

std::weak_ptr<const void> sessionExpireView::checkoutRoot() const
{
    const auto navigation = navigationController();
    // The test for an empty stack has to come before front(), which is undefined on an empty
    // vector.
    if (!navigation || navigation->viewControllers().empty())
        return {};
    return navigation->viewControllers().front();
}

void sessionExpireView::postSessionExpiry(const std::weak_ptr<const void>& root)
{
    platform::NotificationCenter::defaultCenter().post(stringConstants::sessionExpiryNotification, root);
}

} // namespace tarnwick
