/*
 * Creates the panel, bar and buttons, computes their frames and paints their gradients, holding no
 * state of its own between calls. Callers own the views and pass them back as raw pointers, where
 * null stands for a part the screen does not have. Painting follows one order: background,
 * gradient, then the views that must be visible above it. The countdown and the no-connection
 * label come from the shared `TimeProgress`, so screens place the session's labels instead of
 * making their own.
 */
#include "checkout/modes/PaymentScreenChrome.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/kit/GradientBackground.h"
#include "checkout/session/TimeProgress.h"
#include "platform/foundation/AmountText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <vector>

namespace tarnwick {

using platform::Rect;
using platform::View;

namespace {

    std::shared_ptr<platform::Label> makePanelLabel(Rect frame, double fontSize, bool bold)
    {
        auto label = std::make_shared<platform::Label>(frame);
        label->setTextColor(platform::Color::white());
        label->setFont(bold ? platform::Font::boldSystemFont(fontSize) : platform::Font::systemFont(fontSize));
        return label;
    }

} // namespace

PaymentScreenChrome::AmountPanel PaymentScreenChrome::makeAmountPanel()
{
    // The panel gets no frame here, only its labels do; `layout` sets it later.
    AmountPanel views;
    views.panel = std::make_shared<View>();
    views.caption = makePanelLabel(Rect(15, 12, 200, 20), 14, false);
    views.caption->setText("Amount payable");
    views.total = makePanelLabel(Rect(15, 36, 240, 30), 24, true);
    views.fee = makePanelLabel(Rect(15, 68, 300, 18), 12, false);
    for (const auto& label : { views.caption, views.total, views.fee })
        views.panel->addSubview(label);
    return views;
}

std::shared_ptr<View> PaymentScreenChrome::makeButtonBar()
{
    // Its height is known from the start: the first painting sizes the bar's gradient by it, before any layout.
    return std::make_shared<View>(Rect(0, 0, 0, buttonBarHeight));
}

std::shared_ptr<platform::Button> PaymentScreenChrome::makeBarButton(const std::string& title)
{
    auto button = std::make_shared<platform::Button>();
    button->setTitle(title);
    button->setTitleColor(platform::Color::white());
    button->titleLabel().setFont(platform::Font::boldSystemFont(16));
    return button;
}

Rect PaymentScreenChrome::layout(const View& root, View* panel, View* bar)
{
    const Rect bounds = root.bounds();
    const double top = panel ? amountPanelHeight : 0;
    const double bottom = bar ? buttonBarHeight : 0;
    if (panel)
        panel->setFrame(Rect(0, 0, bounds.width(), amountPanelHeight));
    if (bar)
        bar->setFrame(Rect(0, bounds.height() - buttonBarHeight, bounds.width(), buttonBarHeight));
    // A root of 320 by 568 with both parts leaves (0, 95, 320, 423). A root shorter than the two
    // together, say 120 high, gives height 0 instead of -25.
    return Rect(0, top, bounds.width(), std::max(0.0, bounds.height() - top - bottom));
}

void PaymentScreenChrome::layoutBar(View& bar, std::initializer_list<View*> buttons, View* line)
{
    std::vector<View*> shown;
    // Null buttons are dropped before the width is divided, so a missing button leaves no gap and
    // an empty list never reaches the division.
    std::copy_if(buttons.begin(), buttons.end(), std::back_inserter(shown), [](View* button) { return button; });
    if (shown.empty())
        return;
    const double width = bar.bounds().width() / static_cast<double>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->setFrame(Rect(width * static_cast<double>(i), 0, width, bar.bounds().height()));
    // The line is centred on the first button's right edge: a bar of 320 by 50 with two buttons
    // gives each 160, and the line starts at 159.5, 1 wide and 30 high.
    if (line)
        line->setFrame(Rect(width - 0.5, 10, 1, bar.bounds().height() - 20));
}

std::string PaymentScreenChrome::moneyText(double amount) { return Constants::Inr + platform::AmountText::format(amount); }

std::string PaymentScreenChrome::convenienceFeeText(double fee) { return moneyText(fee) + "(Convenience fee)"; }

void PaymentScreenChrome::paintAmountPanel(
    const View& root, View* panel, std::initializer_list<View*> raised, Countdown countdown)
{
    if (!panel)
        return;
    panel->setBackgroundColor(Color::endColor);
    // The size comes from the root's width and the fixed height, not from the panel, which may
    // have no frame yet at the first painting.
    paintGradient(*panel, Rect(0, 0, root.frame().width(), amountPanelHeight), Color::startColor, Color::endColor);
    // The countdown goes in before the labels are raised, so they end up above it as well as above
    // the gradient.
    if (countdown == Countdown::placed)
        placeCountdown(root, *panel);
    raise(*panel, raised);
}

void PaymentScreenChrome::placeCountdown(const View& root, View& panel)
{
    if (const auto countdown = TimeProgress::timeProgress().getTimerLabel(root))
        panel.addSubview(countdown);
}

void PaymentScreenChrome::paintButtonBar(const View& root, View* bar, std::initializer_list<View*> raised)
{
    // `BarStyle {}` means the bar colour as background and a gradient as tall as the bar.
    paintButtonBar(root, bar, raised, BarStyle {});
}

void PaymentScreenChrome::paintButtonBar(
    const View& root, View* bar, std::initializer_list<View*> raised, BarStyle style)
{
    if (!bar)
        return;
    if (style.background)
        bar->setBackgroundColor(Color::buttonEndColor);
    // Only the height can be overridden; without one, the bar's current frame decides, so a bar
    // built elsewhere needs its height before it is painted.
    paintGradient(*bar, Rect(0, 0, root.frame().width(), style.gradientHeight.value_or(bar->frame().height())),
        Color::buttonStartColor, Color::buttonEndColor);
    raise(*bar, raised);
}

void PaymentScreenChrome::raise(View& parent, std::initializer_list<View*> views)
{
    // Each view goes to the front in turn, so the last one listed ends topmost; null entries are
    // skipped.
    for (View* view : views) {
        if (view)
            parent.bringSubviewToFront(view);
    }
}

void PaymentScreenChrome::placeNoConnectionLabel(View& root)
{
    if (const auto label = TimeProgress::timeProgress().getNoInternetLabel(root))
        root.addSubview(label);
}

} // namespace tarnwick
