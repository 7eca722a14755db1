/*
 * Gives checkout screens their navigation bar look and their back controls. The bar's background
 * is a gradient rendered to a picture and kept by size and colours, so that showing another screen
 * needn't draw it again. There are several styles of back control, each placed in the navigation
 * item's left side; the tarnBack and backButtonAction styles end in popAnimated(), while
 * btnBackNav() has an empty body here. The functions that attach actions use shared_from_this(),
 * so the screen must already be owned by a shared_ptr when they are called.
 */
#include "checkout/kit/CheckoutViewController.h"

#include "checkout/host/Color.h"
#include "checkout/host/color.h"
#include "checkout/host/fontAndSize.h"
#include "checkout/kit/NavigationBarBackground.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <map>

namespace tarnwick {

namespace {
    // What every back control is called, whatever arrow it shows.
    const std::string backName = "Back";

    std::shared_ptr<platform::BarButtonItem> itemWith(std::shared_ptr<platform::View> view)
    {
        return std::make_shared<platform::BarButtonItem>(std::move(view));
    }
}

void CheckoutViewController::setNavigationGradient()
{
    const auto navigation = navigationController();
    platform::Rect area;
    if (navigation) {
        auto& bar = navigation->navigationBar();
        bar.setTitleTextAttributes({ { platform::TextAttributeKey::foregroundColor, color::white } });
        area = bar.bounds();
        // The picture also covers the status bar above the bar: a 44-point bar under a 20-point
        // status bar needs a picture 64 points high.
        area.size.height += platform::Application::shared().statusBarFrame().height();
    }
    // When rendering fails, or there is no navigation controller, the bar's background is left as
    // it was.
    if (const auto image = barGradientImage(area.size, { Color::startColor, Color::endColor }); image && navigation)
        navigation->navigationBar().setBackgroundImage(image);
    // Runs even without a navigation controller, since the back arrow belongs to the screen's own
    // navigation item.
    setNavigationBarBackButton();
}

std::optional<platform::Image> CheckoutViewController::barGradientImage(
    platform::Size size, const std::vector<platform::Color>& colors)
{
    // Desktop windows take few widths; should they take many, the oldest pictures are let go.
    constexpr std::size_t keptSizes = 16;
    // Shared by all screens and not locked, so calls must stay on one thread. A failed render is
    // kept too, as an empty entry, and is not tried again until the map is cleared.
    static std::map<std::vector<double>, std::optional<platform::Image>> made;
    // Size first, then four components for each colour, so two colours make a key of 10 numbers. A
    // change in any of them makes a new picture.
    std::vector<double> key { size.width, size.height };
    for (const auto& color : colors)
        key.insert(key.end(), { color.r, color.g, color.b, color.a });
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    // Everything goes at once: with 16 pictures kept, a seventeenth key clears the map and becomes
    // its only entry.
    if (made.size() >= keptSizes)
        made.clear();
    platform::GradientLayer layer;
    layer.setFrame(platform::Rect(0, 0, size.width, size.height));
    layer.setColors(colors);
    // Only x changes between the two points, so the colours run from left to right.
    layer.setStartPoint({ 0, 0 });
    layer.setEndPoint({ 1, 0 });
    return made.emplace(std::move(key), getImageFrom(layer)).first->second;
}

std::optional<platform::Image> CheckoutViewController::getImageFrom(const platform::GradientLayer& gradientLayer)
{
    const auto image = platform::Image::render(gradientLayer);
    if (!image)
        return std::nullopt;
    return image->resizable();
}

void CheckoutViewController::setNavigationBarBackButton()
{
    // The system's own back button would otherwise compete with the arrow placed below.
    navigationItem().setHidesBackButton(true, false);
    auto container = std::make_shared<platform::View>(platform::Rect(0, 0, 40, 40));
    // The container holds nothing but a picture, so assistive technologies need this name for it.
    container->setAccessibilityLabel(backName);
    // The picture covers 10 to 36 of the container's 40 points. The tap belongs to the container,
    // so the margin around the arrow responds as well.
    auto imageView = std::make_shared<platform::ImageView>(platform::Rect(10, 10, 26, 26));
    imageView->setImage(platform::Image::named("imgBack"));
    container->addSubview(imageView);
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    auto self = std::static_pointer_cast<CheckoutViewController>(shared_from_this());
    tap->addTarget(self, [](CheckoutViewController* screen, platform::TapGestureRecognizer& sender) {
        screen->btnBackNav(&sender);
    }, "btnBackNav:");
    container->addGestureRecognizer(tap);
    navigationItem().setLeftBarButtonItem(itemWith(container));
}

// Does nothing in this class, so a tap on the arrow from setNavigationBarBackButton() doesn't pop
// the screen by itself.
void CheckoutViewController::btnBackNav(const void* /*sender*/) { }

// The sender is ignored, which lets the title label of setNaviBackButtonWithLabe() pass null.
void CheckoutViewController::tarnBack(platform::Button* /*sender*/)
{
    popAnimated();
}

void CheckoutViewController::backButtonAction()
{
    popAnimated();
}

// Presents no question and leaves the callback untouched; the answer is false for any callback.
bool CheckoutViewController::askToLeave(const std::shared_ptr<PaymentCallBack>&)
{
    return false;
}

bool CheckoutViewController::settleBeforeExpiry() { return false; }

// The common exit of tarnBack() and backButtonAction(); a screen outside a navigation controller
// stays where it is.
void CheckoutViewController::popAnimated()
{
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void CheckoutViewController::setNavigationColor(platform::Color startColor, platform::Color endColor)
{
    if (const auto navigation = navigationController())
        NavigationBarBackground::setGradientBackground(navigation->navigationBar(), { startColor, endColor });
}

// The part shared by two back styles: a named button wired to tarnBack(). The caller adds the
// picture and places the button.
std::shared_ptr<platform::Button> CheckoutViewController::makeTarnBackButton(platform::Rect frame)
{
    auto button = std::make_shared<platform::Button>(frame);
    button->setAccessibilityLabel(backName);
    auto self = std::static_pointer_cast<CheckoutViewController>(shared_from_this());
    button->addTarget(self, [](CheckoutViewController* screen, platform::Control& sender) {
        screen->tarnBack(dynamic_cast<platform::Button*>(&sender));
    }, "tarnBackWithSender:");
    return button;
}

void CheckoutViewController::setNaviBackButton()
{
    auto button = makeTarnBackButton(platform::Rect(0, 0, 30, 30));
    // Template mode makes the picture take the tint set below, so the arrow is white whatever
    // colours its file has. Without the picture the button is still placed and still works.
    if (const auto image = platform::Image::named("imgBack"))
        button->setImage(image->withRenderingMode(platform::ImageRenderingMode::alwaysTemplate));
    button->setTintColor(color::white);
    navigationItem().setLeftBarButtonItem(itemWith(button), true);
}

// isSetBlack picks picture and text colour together: "ic_back" with black text, or "left-arrow"
// with white. Button and title are separate items, each with its own action, so a tap on either
// goes back.
void CheckoutViewController::setNaviBackButtonWithLabe(const std::string& strTitle, bool isSetBlack)
{
    auto button = makeTarnBackButton(platform::Rect(0, 0, 26, 26));
    button->setImage(platform::Image::named(isSetBlack ? "ic_back" : "left-arrow"));
    auto label = std::make_shared<platform::Label>(platform::Rect(0, 0, 200, 20));
    label->setText(strTitle);
    label->setTextColor(isSetBlack ? platform::Color::black() : platform::Color::white());
    // The label must accept touches, or the tap recognizer added below would not hear them.
    label->setUserInteractionEnabled(true);
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    auto self = std::static_pointer_cast<CheckoutViewController>(shared_from_this());
    // The title is no button: the action hears no sender.
    tap->addTarget(self, [](CheckoutViewController* screen) { screen->tarnBack(nullptr); }, "tarnBackWithSender:");
    label->addGestureRecognizer(tap);
    navigationItem().setLeftBarButtonItems({ itemWith(button), itemWith(label) });
}

// Both the arrow and the title are real buttons here, so one loop can wire them to the same
// action.
void CheckoutViewController::NaviCircleBack(const std::string& Title)
{
    auto self = std::static_pointer_cast<CheckoutViewController>(shared_from_this());
    auto arrow = std::make_shared<platform::Button>(platform::Rect(0, 0, 20, 20));
    arrow->setImage(platform::Image::named("imgBackArrow"));
    arrow->setAccessibilityLabel(backName);
    auto title = std::make_shared<platform::Button>(platform::Rect(0, 0, 160, 20));
    title->setTitle(Title);
    title->setTitleColor(color::barTintColor);
    // When the font can't be found, the title keeps the button's default font.
    if (const auto font = platform::Font::named(fontAndSize::NaviTitleFont, fontAndSize::NaviTitleFontSize))
        title->titleLabel().setFont(*font);
    title->titleLabel().setTextAlignment(platform::TextAlignment::left);
    title->titleLabel().setTextColor(platform::Color::white());
    for (const auto& button : { arrow, title })
        button->addTarget(self, &CheckoutViewController::backButtonAction, "backButtonAction");
    navigationItem().setLeftBarButtonItems({ itemWith(arrow), itemWith(title) });
}

} // namespace tarnwick
