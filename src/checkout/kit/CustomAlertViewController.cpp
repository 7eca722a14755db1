/*
 * Builds a dimmed screen with a centred card in code, fills it with the opener's message, and
 * turns a tap on OK into a report followed by dismissal. Loading the view creates the card, label
 * and button; the later load step copies the message and button colour into them. The message must
 * therefore be set before the view loads, while the delegate and status are read only at the tap.
 */
#include "checkout/kit/CustomAlertViewController.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void CustomAlertViewController::registerScene()
{
    platform::Storyboard::registerScene<CustomAlertViewController>(Constants::storyBoardName, sceneIdentifier);
}

void CustomAlertViewController::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    const platform::Rect screen = root->bounds();
    // Only the background colour is translucent, so the card on top stays opaque while what lies
    // behind shows through dimmed.
    root->setBackgroundColor(platform::Color::black().withAlphaComponent(0.4));

    constexpr double width = 280;
    constexpr double height = 170;
    // Centred from the screen's midpoint: on a 400-wide screen the card starts at 200 - 140 = 60.
    auto card = std::make_shared<platform::View>(
        platform::Rect(screen.midX() - width / 2, screen.midY() - height / 2, width, height));
    card->setBackgroundColor(platform::Color::white());
    card->layer().setCornerRadius(8);
    card->layer().setMasksToBounds(true);
    card->setAccessibilityRole(platform::AccessibilityRole::alert);
    root->addSubview(card);
    // The root view owns the card; the weak reference is just for describing it once the message
    // is known.
    card_ = card;

    lblMsg = std::make_shared<platform::Label>(platform::Rect(16, 16, width - 32, 90));
    lblMsg->setNumberOfLines(0);
    lblMsg->setTextAlignment(platform::TextAlignment::center);
    lblMsg->setFont(platform::Font::systemFont(16));
    card->addSubview(lblMsg);

    // The button spans 114 to 154 of the card's 170, leaving 16 below it and 8 between it and the
    // message, which ends at 106.
    btnOkay = std::make_shared<platform::Button>(platform::Rect(16, height - 56, width - 32, 40));
    btnOkay->setTitle("OK");
    btnOkay->setTitleColor(platform::Color::white());
    btnOkay->layer().setCornerRadius(4);
    card->addSubview(btnOkay);
    // Needs the alert to be owned by a shared pointer already, as `shared_from_this` throws
    // otherwise.
    auto self = std::static_pointer_cast<CustomAlertViewController>(shared_from_this());
    btnOkay->addTarget(self, [](CustomAlertViewController* alert, platform::Control& sender) {
        alert->btnOkayAction(&sender);
    }, "btnOkay:");
}

void CustomAlertViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (lblMsg)
        lblMsg->setText(strMgs);
    // The description carries the same text as the label, so assistive technologies announce what
    // is on screen.
    if (const auto card = card_.lock())
        card->setAccessibilityDescription(strMgs);
    if (btnOkay)
        btnOkay->setBackgroundColor(Color::buttonEndColor);
}

void CustomAlertViewController::btnOkayAction(const void* /*sender*/)
{
    if (!delegate)
        return;
    // Dismissal may free this alert: keep it alive until the action has returned.
    const auto keepAlive = shared_from_this();
    // The delegate hears the status before dismissal starts, so its work runs while the alert
    // still exists.
    delegate->discountStatus(successStatus);
    dismiss(false);
}

} // namespace tarnwick
