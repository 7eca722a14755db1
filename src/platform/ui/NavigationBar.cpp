/*
 * Shows a navigation item as a title, a back button and bar button views over a separately placed
 * background. Setters store their value in the private state and call refresh(), which copies it
 * all into the subviews and asks for layout; layoutSubviews() then places them. showItem() swaps
 * the item and subscribes to its changes, so a later edit of the item also ends in refresh().
 * Views that are no longer needed stay in place until an optional hand-over callback has run.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace tarnwick::platform {

namespace {
const Color translucentBarColor = Color::gray(0.97, 0.94);
const Color opaqueBarColor = Color::gray(0.97);
const Color hairlineColor = Color::gray(0, 0.3);
constexpr double margin = 8;
constexpr double itemGap = 8;
constexpr double hairline = 0.5;
constexpr double titleSize = 17;
constexpr const char* backArrow = "\u2039 ";

// Runs `handOver` with `going` out of reach of the keyboard (no Tab stop) but still in place: Qt tells a
// focused widget that hides or goes as focused once more, so the keyboard leaves it first.
void whileOutOfReach(const std::vector<std::shared_ptr<View>>& going, const std::function<void()>& handOver)
{
    // Each view's own setting is remembered, so one that was disabled before is not enabled by the
    // restore.
    std::vector<bool> reachable;
    for (const auto& view : going) {
        reachable.push_back(view->isUserInteractionEnabled());
        view->setUserInteractionEnabled(false);
    }
    handOver();
    for (std::size_t i = 0; i < going.size(); ++i) {
        going[i]->setUserInteractionEnabled(reachable[i]);
    }
}

bool contains(const std::vector<std::shared_ptr<View>>& views, const std::shared_ptr<View>& view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

// Gives nothing both for a missing key and for a value of another type, so callers can fall back
// with value_or().
template <class T> std::optional<T> attribute(const TextAttributes& attributes, TextAttributeKey key)
{
    const auto found = attributes.find(key);
    if (found == attributes.end() || !std::holds_alternative<T>(found->second)) {
        return std::nullopt;
    }
    return std::get<T>(found->second);
}
}

struct NavigationBar::Private {
    std::optional<Color> backgroundColor;
    std::optional<Color> barTintColor;
    Color tintColor = Color::systemBlue();
    TextAttributes titleTextAttributes;
    std::optional<Image> backgroundImage;
    std::optional<Image> shadowImage;
    bool translucent = true;

    // Typed as a plain view for backgroundView(), but refresh() casts it to ImageView without a
    // check, so it must stay one.
    std::shared_ptr<View> background = std::make_shared<ImageView>();
    std::shared_ptr<ImageView> shadow = std::make_shared<ImageView>();
    std::shared_ptr<Label> title = std::make_shared<Label>();
    std::shared_ptr<Button> backButton = std::make_shared<Button>();
    std::vector<std::shared_ptr<View>> leftViews;
    std::vector<std::shared_ptr<View>> rightViews;

    std::shared_ptr<NavigationItem> item;
    // The title offered by the navigation controller; whether it shows is decided by
    // backButtonTitle().
    std::optional<std::string> backTitle;
    std::function<void()> back;
};

NavigationBar::Appearance& NavigationBar::appearance()
{
    static Appearance shared;
    return shared;
}

NavigationBar::NavigationBar()
    : p_(std::make_unique<Private>())
{
    // The shared appearance is copied once, here. Values left unset fall back to the defaults of
    // the private state.
    const auto& shared = appearance();
    p_->backgroundColor = shared.backgroundColor;
    p_->barTintColor = shared.barTintColor;
    p_->tintColor = shared.tintColor.value_or(p_->tintColor);
    p_->titleTextAttributes = shared.titleTextAttributes.value_or(TextAttributes {});
    p_->backgroundImage = shared.backgroundImage;
    p_->shadowImage = shared.shadowImage;
    p_->translucent = shared.translucent.value_or(true);

    // The qualified call clears the view's real background. The bar's own setter would only store
    // a bar colour, which refresh() paints on the separate background view.
    View::setBackgroundColor(Color::clear());
    p_->title->setTextAlignment(TextAlignment::center);
    p_->backButton->titleLabel().setFont(Font::systemFont(titleSize));
    addSubview(p_->shadow);
    addSubview(p_->title);
    addSubview(p_->backButton);
    refresh();
}

NavigationBar::~NavigationBar()
{
    // The item is shared and may outlive the bar, so it should not keep the bar's handler.
    if (p_->item) {
        p_->item->setChangeHandler(nullptr);
    }
}

std::optional<Color> NavigationBar::backgroundColor() const
{
    return p_->backgroundColor;
}

void NavigationBar::setBackgroundColor(std::optional<Color> color)
{
    p_->backgroundColor = color;
    refresh();
}

std::optional<Color> NavigationBar::barTintColor() const
{
    return p_->barTintColor;
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    p_->barTintColor = color;
    refresh();
}

Color NavigationBar::tintColor() const
{
    return p_->tintColor;
}

void NavigationBar::setTintColor(Color color)
{
    p_->tintColor = color;
    refresh();
}

const TextAttributes& NavigationBar::titleTextAttributes() const
{
    return p_->titleTextAttributes;
}

void NavigationBar::setTitleTextAttributes(TextAttributes attributes)
{
    p_->titleTextAttributes = std::move(attributes);
    refresh();
}

std::optional<Image> NavigationBar::backgroundImage() const
{
    return p_->backgroundImage;
}

void NavigationBar::setBackgroundImage(std::optional<Image> image)
{
    p_->backgroundImage = std::move(image);
    refresh();
}

std::optional<Image> NavigationBar::shadowImage() const
{
    return p_->shadowImage;
}

void NavigationBar::setShadowImage(std::optional<Image> image)
{
    p_->shadowImage = std::move(image);
    refresh();
}

bool NavigationBar::isTranslucent() const
{
    return p_->translucent;
}

void NavigationBar::setTranslucent(bool translucent)
{
    p_->translucent = translucent;
    refresh();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const
{
    return p_->item;
}

// Left bar button items take the place of the back button, and so does an item that hides it. Both
// refresh() and tapBackButton() rely on this answer, so a button that does not show cannot be
// triggered.
std::optional<std::string> NavigationBar::backButtonTitle() const
{
    const bool shows
        = p_->backTitle && p_->item && !p_->item->hidesBackButton() && p_->item->leftBarButtonItems().empty();
    return shows ? p_->backTitle : std::nullopt;
}

void NavigationBar::tapBackButton()
{
    if (backButtonTitle() && p_->back) {
        // Going back leads to showItem(), which assigns p_->back while it is still running; the
        // copy keeps the running function alive.
        const auto back = p_->back;
        back();
    }
}

const std::shared_ptr<View>& NavigationBar::backgroundView() const
{
    return p_->background;
}

void NavigationBar::showItem(std::shared_ptr<NavigationItem> item, std::optional<std::string> backTitle,
    std::function<void()> back, const std::function<void()>& handOver)
{
    // The item shown before would otherwise go on refreshing this bar. The same item shown again
    // simply gets its handler replaced below.
    if (p_->item && p_->item != item) {
        p_->item->setChangeHandler(nullptr);
    }
    p_->item = std::move(item);
    p_->backTitle = std::move(backTitle);
    p_->back = std::move(back);
    // The bar owns the button and shares the item, so a strong pointer in their callbacks would
    // form a cycle that keeps the bar alive.
    std::weak_ptr<View> weak = weak_from_this();
    // Added again on every call (an action counts once): the bar was not yet shared when it was made.
    p_->backButton->addAction("tapBackButton", [weak](Control&) {
        if (auto bar = std::static_pointer_cast<NavigationBar>(weak.lock())) {
            bar->tapBackButton();
        }
    });
    if (p_->item) {
        p_->item->setChangeHandler([weak] {
            if (auto bar = std::static_pointer_cast<NavigationBar>(weak.lock())) {
                bar->refresh();
            }
        });
    }
    refresh(handOver);
}

void NavigationBar::layoutSubviews()
{
    const Rect bounds = this->bounds();
    p_->shadow->setFrame(Rect(0, bounds.height() - hairline, bounds.width(), hairline));
    double left = margin;
    if (!p_->backButton->isHidden()) {
        const Size fit = p_->backButton->titleLabel().sizeThatFits(bounds.size);
        p_->backButton->setFrame(Rect(left, 0, fit.width + margin, bounds.height()));
        // From here on, left is the first free x position, with the gap already added;
        // placeItems() returns its result in the same way.
        left = p_->backButton->frame().maxX() + itemGap;
    }
    left = placeItems(p_->leftViews, left, false);
    const double right = placeItems(p_->rightViews, bounds.width() - margin, true);
    // Centred on the bar, narrowed to keep clear of the items at both sides.
    const double halfWidth = std::max(0.0,
        std::min({ p_->title->sizeThatFits(bounds.size).width / 2, bounds.midX() - left, right - bounds.midX() }));
    // In a bar 320 wide with left at 94 and right at 226, a title 120 wide needs 60 on each side
    // of the centre and has 66, so it spans 100 to 220. A title 200 wide is cut to 132. If items
    // reach past the centre, the width becomes 0 rather than negative.
    p_->title->setFrame(Rect(bounds.midX() - halfWidth, 0, 2 * halfWidth, bounds.height()));
}

// Keeps each view's size and centres it vertically. From 8 going right, widths 30 and 40 land at x
// 8 and 46, and 94 is returned. From 312 going left they land at 282 and 234, and 226 is returned,
// so the first right item is the outermost.
double NavigationBar::placeItems(const std::vector<std::shared_ptr<View>>& views, double from, bool rightToLeft)
{
    const double height = bounds().height();
    for (const auto& view : views) {
        const Size size = view->frame().size;
        const double x = rightToLeft ? from - size.width : from;
        view->setFrame(Rect(x, (height - size.height) / 2, size.width, size.height));
        from = rightToLeft ? x - itemGap : x + size.width + itemGap;
    }
    return from;
}

// The order matters: new views come in first, then the hand-over runs, and only then do the old
// views go. Without a callback the old ones go at once.
void NavigationBar::refresh(const std::function<void()>& handOver)
{
    auto& background = static_cast<ImageView&>(*p_->background);
    const Color barColor = p_->translucent ? translucentBarColor : opaqueBarColor;
    // The bar tint wins over the background colour, which wins over the default for the
    // translucency. The call is qualified to reach the view's own colour.
    background.View::setBackgroundColor(p_->barTintColor.value_or(p_->backgroundColor.value_or(barColor)));
    background.setImage(p_->backgroundImage);
    p_->shadow->setImage(p_->shadowImage);
    // A custom shadow image replaces the hairline, so the line's colour must not show through it.
    p_->shadow->View::setBackgroundColor(p_->shadowImage ? Color::clear() : hairlineColor);

    const auto& attributes = p_->titleTextAttributes;
    p_->title->setText(p_->item ? std::optional(p_->item->title()) : std::nullopt);
    p_->title->setTextColor(attribute<Color>(attributes, TextAttributeKey::foregroundColor).value_or(Color::black()));
    p_->title->setFont(attribute<Font>(attributes, TextAttributeKey::font).value_or(Font::boldSystemFont(titleSize)));

    const auto backTitle = backButtonTitle();
    // This already updates the lists of shown views, so the hand-over sees the new item's views in
    // the bar.
    auto going = showItemViews();
    if (backTitle) {
        p_->backButton->setTitle(backArrow + *backTitle);
        p_->backButton->setHidden(false);
    } else if (!p_->backButton->isHidden()) {
        // A back button about to hide is treated like the departing views, but it stays visible
        // until the hand-over is done.
        going.push_back(p_->backButton);
    }
    p_->backButton->setTitleColor(p_->tintColor);
    setNeedsLayout();
    if (handOver) {
        whileOutOfReach(going, handOver);
    }
    for (const auto& view : going) {
        // The back button is a permanent subview that is hidden and reused, so it is not removed.
        if (view != p_->backButton) {
            view->removeFromSuperview();
        }
    }
    if (!backTitle) {
        p_->backButton->setHidden(true);
        p_->backButton->setTitle(std::nullopt);
    }
}

std::vector<std::shared_ptr<View>> NavigationBar::showItemViews()
{
    const auto viewsOf = [this](const std::vector<std::shared_ptr<BarButtonItem>>& items) {
        std::vector<std::shared_ptr<View>> views;
        for (const auto& item : items) {
            // An item may have no view to show; it is skipped and takes up no gap.
            if (auto view = item->view(p_->tintColor)) {
                views.push_back(std::move(view));
            }
        }
        return views;
    };
    // The exchange stores the new views and hands back the old ones, which are needed to work out
    // what goes.
    auto shown = std::exchange(p_->leftViews, p_->item ? viewsOf(p_->item->leftBarButtonItems()) : std::vector<std::shared_ptr<View>> {});
    const auto right = std::exchange(p_->rightViews, p_->item ? viewsOf(p_->item->rightBarButtonItems()) : std::vector<std::shared_ptr<View>> {});
    shown.insert(shown.end(), right.begin(), right.end());
    std::vector<std::shared_ptr<View>> going;
    // Both new lists are searched, so a view that moves from the left side to the right is kept.
    // With a and b shown before, and b and c now, only a goes.
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(going),
        [this](const auto& view) { return !contains(p_->leftViews, view) && !contains(p_->rightViews, view); });
    // Views the item still has stay where they are: moved, one with the keyboard would lose it.
    for (const auto& views : { p_->leftViews, p_->rightViews }) {
        for (const auto& view : views) {
            if (view->superview() != this) {
                addSubview(view);
            }
        }
    }
    return going;
}

} // namespace tarnwick::platform
