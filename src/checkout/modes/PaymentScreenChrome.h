#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

namespace platform {
    class Button;
    class Label;
    class View;
}

// The frame every payment screen puts around its content: the amount panel at the top (left-to-right
// gradient, total, caption, convenience-fee line, session countdown), the button bar at the bottom, and the
// session's no-connection notice. Screens build the views once with the make* helpers, lay them out with
// `layout`, and paint them on every appearance with the paint* helpers. Painting again replaces the
// gradient it drew before instead of piling layers up.
class PaymentScreenChrome {
public:
    static constexpr double amountPanelHeight = 95;
    static constexpr double buttonBarHeight = 50;

    struct AmountPanel {
        std::shared_ptr<platform::View> panel;
        std::shared_ptr<platform::Label> total;
        std::shared_ptr<platform::Label> caption;
        std::shared_ptr<platform::Label> fee;
    };

    // The panel with its three labels, the caption reading "Amount payable".
    static AmountPanel makeAmountPanel();
    // The bar, and a white-titled button for it.
    static std::shared_ptr<platform::View> makeButtonBar();
    static std::shared_ptr<platform::Button> makeBarButton(const std::string& title);
    // The panel across the top of `root`, the bar across its bottom (either may be absent); answers the
    // space left between them for the screen's content.
    static platform::Rect layout(const platform::View& root, platform::View* panel, platform::View* bar);
    // Buttons side by side across the bar, divided by `line` when there are two.
    static void layoutBar(platform::View& bar, std::initializer_list<platform::View*> buttons, platform::View* line);

    // "₹" and the amount in its shortest form with a fractional part: 250 -> "₹250.0".
    static std::string moneyText(double amount);
    // "₹11.8(Convenience fee)".
    static std::string convenienceFeeText(double fee);

    // Whether painting the amount panel also moves the session countdown into it.
    enum class Countdown { placed, notPlaced };
    // How a screen's copy paints its bar: on the bar colour or on nothing, and with a gradient as tall as
    // the bar or of a fixed height.
    struct BarStyle {
        bool background = true;
        std::optional<double> gradientHeight;
    };

    // The panel's background and a gradient from the checkout's start to end colour over the width of
    // `root` and the panel's fixed height; then the session countdown goes into the panel (unless told
    // otherwise) and `raised` are drawn above the gradient, in that order.
    static void paintAmountPanel(const platform::View& root, platform::View* panel,
        std::initializer_list<platform::View*> raised, Countdown countdown = Countdown::placed);
    // The bar's background and its gradient over the width of `root` and the bar's own height, or as
    // `style` says; `raised` are drawn above it.
    static void paintButtonBar(const platform::View& root, platform::View* bar,
        std::initializer_list<platform::View*> raised, BarStyle style);
    static void paintButtonBar(
        const platform::View& root, platform::View* bar, std::initializer_list<platform::View*> raised);
    static void raise(platform::View& parent, std::initializer_list<platform::View*> views);
    // The session countdown into the panel, at the top right of `root`'s width.
    static void placeCountdown(const platform::View& root, platform::View& panel);

    // The session's no-connection label along the bottom of `root`, on top.
    static void placeNoConnectionLabel(platform::View& root);
};

} // namespace tarnwick
