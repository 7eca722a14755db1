/*
 * Lays out the shop name, order, pay button and result line at fixed heights, as wide as the root
 * view less a margin of 20 on each side. Pressing the button runs the callback given to the
 * constructor; the outcome comes back through showResult, which works only once loadView has built
 * the label.
 */
#include "HostScreen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace tarnwick::demo {

using platform::Rect;

HostScreen::HostScreen(std::string shop, std::string order, std::function<void()> pay)
    : shop_(std::move(shop))
    , order_(std::move(order))
    , pay_(std::move(pay))
{
}

void HostScreen::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    const double width = root->bounds().width();

    auto shop = std::make_shared<platform::Label>(Rect(20, 80, width - 40, 36));
    shop->setText(shop_);
    shop->setFont(platform::Font::boldSystemFont(24));
    auto order = std::make_shared<platform::Label>(Rect(20, 130, width - 40, 60));
    order->setText(order_);
    order->setNumberOfLines(0);
    auto pay = std::make_shared<platform::Button>(Rect(20, 220, width - 40, 48));
    pay->setTitle("Pay with Tarnwick");
    pay->setTitleColor(platform::Color::white());
    // Dividing by 255.0 keeps the fractions; the integer division 26 / 255 would give 0.
    pay->setBackgroundColor(platform::Color::rgba(26 / 255.0, 60 / 255.0, 150 / 255.0));
    pay->layer().setCornerRadius(6);
    // Captures a bare `this`, so the button must not be pressed after the screen is gone.
    pay->addAction("pay", [this](platform::Control&) { pay_(); });
    auto result = std::make_shared<platform::Label>(Rect(20, 290, width - 40, 120));
    result->setNumberOfLines(0);
    // The list's type is spelled out because labels and a button have no common deduced type.
    for (const std::shared_ptr<platform::View>& part : std::initializer_list<std::shared_ptr<platform::View>> {
             shop, order, pay, result })
        root->addSubview(part);
    // Held weakly: the view tree owns the label.
    result_ = result;
}

void HostScreen::showResult(const std::string& words)
{
    // Before loadView, or once the label is gone, the words are dropped and not kept for later.
    if (const auto label = result_.lock())
        label->setText(words);
}

std::string HostScreen::shownResult() const
{
    const auto label = result_.lock();
    return label ? label->text().value_or("") : std::string();
}

} // namespace tarnwick::demo
