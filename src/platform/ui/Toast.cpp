/*
 * Shows a short message box over a view and takes it away again. Both show overloads build the box
 * with make, which caps it at 80% of the view's width and height, then hand it to present, which
 * clears the toast already there, places the new one and starts its timer. No list of toasts is
 * kept: hide and find look for ToastView objects among the subviews.
 */
#include "platform/ui/Toast.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/View.h"

namespace tarnwick::platform {

namespace {
constexpr double maximumShare = 0.8;
constexpr double edgeMargin = 10;

Point centerFor(const View& view, const ToastView& toast, ToastPosition position)
{
    const Rect bounds = view.bounds();
    const double half = toast.frame().height() / 2;
    switch (position) {
    case ToastPosition::top:
        return Point { bounds.midX(), edgeMargin + half };
    case ToastPosition::center:
        return Point { bounds.midX(), bounds.midY() };
    case ToastPosition::bottom:
        break;
    }
    // In a view 600 high, a toast 40 high is centred at 600 - 10 - 20 = 570, so its lower edge
    // stays 10 above the view's.
    return Point { bounds.midX(), bounds.height() - edgeMargin - half };
}
}

std::shared_ptr<ToastView> Toast::show(
    View& view, std::string message, double duration, ToastPosition position, std::optional<std::string> title)
{
    auto toast = make(view, std::move(message), std::move(title));
    present(view, toast, duration, centerFor(view, *toast, position));
    return toast;
}

std::shared_ptr<ToastView> Toast::show(
    View& view, std::string message, double duration, Point center, std::optional<std::string> title)
{
    auto toast = make(view, std::move(message), std::move(title));
    present(view, toast, duration, center);
    return toast;
}

void Toast::hide(View& view)
{
    // A copy, because dismiss takes the toast out of the very list being walked.
    const auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (auto toast = std::dynamic_pointer_cast<ToastView>(subview)) {
            toast->dismiss();
        }
    }
}

std::shared_ptr<ToastView> Toast::find(const View& view)
{
    // Last subview first, as later ones lie on top. A hidden view is skipped with everything
    // inside it.
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if ((*it)->isHidden()) {
            continue;
        }
        if (auto toast = std::dynamic_pointer_cast<ToastView>(*it)) {
            return toast;
        }
        if (auto inside = find(**it)) {
            return inside;
        }
    }
    return nullptr;
}

std::shared_ptr<ToastView> Toast::make(View& view, std::string message, std::optional<std::string> title)
{
    const Rect bounds = view.bounds();
    const Size maximum { bounds.width() * maximumShare, bounds.height() * maximumShare };
    return std::make_shared<ToastView>(std::move(message), std::move(title), maximum);
}

void Toast::present(View& view, const std::shared_ptr<ToastView>& toast, double duration, Point center)
{
    // Must come before addSubview, or it would dismiss the new toast too.
    hide(view);
    toast->setCenter(center);
    view.addSubview(toast);
    FocusRing::restack();
    // Weak, so the timer does not keep alive a toast that was tapped away or replaced earlier.
    std::weak_ptr<ToastView> weak = toast;
    DispatchQueue::main().asyncAfter(duration, [weak] {
        if (auto shown = weak.lock()) {
            shown->dismiss();
        }
    });
}

} // namespace tarnwick::platform
