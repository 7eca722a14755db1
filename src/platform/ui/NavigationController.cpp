/*
 * Manages a stack of view controllers, shows the view of the last one under a shared navigation
 * bar, and moves keyboard focus along with it. Pushes, pops and replacements build a new stack and
 * pass it to transition(), which compares it with the old one, updates parent links and runs the
 * appearance calls around the change of view. showTopView() swaps the content and showTopItem()
 * updates the bar. The stack can be changed before the view is loaded; loadView() then shows
 * whatever is on top.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Application.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace tarnwick::platform {

namespace {
using Controllers = std::vector<std::shared_ptr<ViewController>>;

bool contains(const Controllers& controllers, const std::shared_ptr<ViewController>& controller)
{
    return std::find(controllers.begin(), controllers.end(), controller) != controllers.end();
}

// Keeps the order of the first list; controllers are compared by identity.
Controllers missingFrom(const Controllers& from, const Controllers& in)
{
    Controllers missing;
    std::copy_if(from.begin(), from.end(), std::back_inserter(missing),
        [&](const auto& controller) { return !contains(in, controller); });
    return missing;
}

constexpr const char* defaultBackTitle = "Back";
}

NavigationController::NavigationController()
    : bar_(std::make_shared<NavigationBar>())
{
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : NavigationController()
{
    // A root that already has a parent or is being presented is ignored, which leaves the stack
    // empty. There is no view yet, so no transition is needed.
    if (root && !root->parent_ && root->presenting_.expired()) {
        root->parent_ = this;
        stack_.push_back(std::move(root));
    }
}

NavigationController::~NavigationController()
{
    for (const auto& controller : stack_) {
        // Controllers are shared and may live on, so their raw parent pointer must not be left
        // pointing here.
        if (controller->parent_ == this) {
            controller->parent_ = nullptr;
        }
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    // A controller can be in one place only: one with a parent, this one included, or one being
    // presented is ignored.
    if (!controller || controller.get() == this || controller->parent_ || !controller->presenting_.expired()) {
        return;
    }
    // Changes are made to a copy, because transition() needs stack_ untouched to find out what was
    // added and removed.
    auto stack = stack_;
    stack.push_back(std::move(controller));
    transition(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    // The root cannot be popped; with one controller or none the result is null.
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto popped = stack_.back();
    transition(Controllers(stack_.begin(), stack_.end() - 1), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (stack_.empty()) {
        return {};
    }
    return popToViewController(*stack_.front(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController& controller, bool animated)
{
    const auto found = std::find_if(
        stack_.begin(), stack_.end(), [&](const auto& candidate) { return candidate.get() == &controller; });
    if (found == stack_.end()) {
        return {};
    }
    // With A, B and C on the stack, popping to A keeps A and returns B and C in that order.
    // Popping to the controller already on top returns an empty list and starts no transition.
    Controllers kept(stack_.begin(), found + 1);
    Controllers popped(found + 1, stack_.end());
    if (!popped.empty()) {
        transition(std::move(kept), animated);
    }
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    Controllers stack;
    for (auto& controller : controllers) {
        // Drops nulls, this controller itself, repeats, and controllers that belong elsewhere or
        // are being presented. Those already on this stack are accepted, so it can be reordered or
        // shortened.
        const bool free = controller && controller.get() != this && !contains(stack, controller)
            && (controller->parent_ == this || !controller->parent_) && controller->presenting_.expired();
        if (free) {
            stack.push_back(std::move(controller));
        }
    }
    transition(std::move(stack), animated);
}

const std::vector<std::shared_ptr<ViewController>>& NavigationController::viewControllers() const
{
    return stack_;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

NavigationBar& NavigationController::navigationBar() const
{
    return *bar_;
}

bool NavigationController::isNavigationBarHidden() const
{
    return barHidden_;
}

// The change takes effect at once; the animation argument is ignored. Layout also resizes the
// content, which gains or loses the room of the bar.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    if (hidden == barHidden_) {
        return;
    }
    barHidden_ = hidden;
    layoutViewNow();
}

bool NavigationController::accessibilityPerformEscape()
{
    const auto top = topViewController();
    return top && top->accessibilityPerformEscape();
}

InterfaceOrientationMask NavigationController::supportedInterfaceOrientations() const
{
    if (auto visible = visibleViewController()) {
        return visible->supportedInterfaceOrientations();
    }
    return ViewController::supportedInterfaceOrientations();
}

bool NavigationController::shouldAutorotate() const
{
    if (auto visible = visibleViewController()) {
        return visible->shouldAutorotate();
    }
    return ViewController::shouldAutorotate();
}

bool NavigationController::shouldKeepWindowOpen(const Completion& closeWindow)
{
    // Iterates over a copy, since a controller asked here may change the stack. The topmost is
    // asked first, and the first that wants the window kept open ends the search.
    const auto stack = stack_;
    return std::any_of(stack.rbegin(), stack.rend(),
        [&closeWindow](const auto& controller) { return controller->shouldKeepWindowOpen(closeWindow); });
}

void NavigationController::loadView()
{
    ViewController::loadView();
    // Added before the bar so that it lies behind it; showTopView() then puts the content beneath
    // both.
    view_->addSubview(bar_->backgroundView());
    view_->addSubview(bar_);
    // The root screen may style the bar from its viewDidLoad, before the first layout pass.
    layoutBar();
    showTopView();
    showTopItem();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const
{
    return stack_;
}

std::shared_ptr<ViewController> NavigationController::childShownOnAppearance() const
{
    return topViewController();
}

void NavigationController::layoutBar()
{
    const Rect bounds = view_->bounds();
    const double statusBar = Application::shared().statusBarFrame().height();
    // With a status bar of 20 and a bar height of 44, the bar covers 20 to 64 and its background 0
    // to 64.
    bar_->setFrame(Rect(0, statusBar, bounds.width(), barHeight));
    bar_->backgroundView()->setFrame(Rect(0, 0, bounds.width(), statusBar + barHeight));
    bar_->setHidden(barHidden_);
    bar_->backgroundView()->setHidden(barHidden_);
}

void NavigationController::layoutChildViews()
{
    layoutBar();
    const auto top = topViewController();
    // The top controller's view is sized only while it is the one shown; during a change the two
    // can differ.
    if (top && top->view_ && top->view_ == shownView_.lock()) {
        top->view_->setFrame(contentFrame(*top));
    }
}

// All stack changes after construction come through here. Callers must pass a list without nulls
// or repeats, whose controllers are free or already children of this one.
void NavigationController::transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated)
{
    const auto oldTop = topViewController();
    const auto previous = std::exchange(stack_, std::move(stack));
    // From A, B, C to A, D, the removed ones are B and C, and the added one is D.
    const auto removed = missingFrom(previous, stack_);
    const auto added = missingFrom(stack_, previous);
    // Parent links and moving flags are set before the appearance calls, so that controllers can
    // read them there.
    for (const auto& controller : added) {
        controller->parent_ = this;
        controller->movingToParent_ = true;
    }
    for (const auto& controller : removed) {
        controller->movingFromParent_ = true;
    }
    const auto newTop = topViewController();
    // True when the new top was already on the stack, as after a pop; it then gets its former
    // keyboard focus back.
    const bool revealed = newTop && newTop != oldTop && contains(previous, newTop);
    std::shared_ptr<View> leaving;
    if (newTop != oldTop) {
        if (newTop) {
            newTop->loadViewIfNeeded();
        }
        // Remembered only for a screen that stays on the stack, and before the views change, while
        // its focus is still in place.
        if (oldTop && view_ && contains(stack_, oldTop)) {
            oldTop->keyboardWhenCovered_ = KeyboardFocus::holder(*view_);
        }
        if (oldTop && isOnScreen()) {
            oldTop->beginAppearance(false, animated);
        }
        // The old view is not removed here but returned, because the keyboard may still be in it;
        // it goes at the very end.
        leaving = showTopView();
        if (newTop && isOnScreen()) {
            newTop->beginAppearance(true, animated);
        }
        if (oldTop) {
            oldTop->endAppearance();
        }
        if (newTop) {
            newTop->endAppearance();
        }
    }
    // The keyboard moves while what goes (the screen that leaves, its bar items, a Back that hides) is still
    // in place: a focused widget that goes is told to assistive technologies as focused once more, and a
    // reader would name it last.
    showTopItem([&] {
        if (newTop == oldTop || !view_) {
            return;
        }
        // A screen that comes back gets the keyboard back; one that comes new gets it on its first
        // control, unless it took it itself (a field it focused), so that the next key acts there.
        if (revealed) {
            KeyboardFocus::give(*view_, newTop->keyboardWhenCovered_.lock());
        } else if (newTop && !KeyboardFocus::holder(*newTop->view_)) {
            KeyboardFocus::give(*view_, newTop->preferredFocusedView());
        }
    });
    for (const auto& controller : removed) {
        controller->movingFromParent_ = false;
        // Cleared only after the appearance calls, and only if the controller has not been given
        // another parent in the meantime.
        if (controller->parent_ == this) {
            controller->parent_ = nullptr;
        }
    }
    for (const auto& controller : added) {
        controller->movingToParent_ = false;
    }
    if (leaving) {
        leaving->removeFromSuperview();
    }
}

// Returns the replaced view if it is still in place, for the caller to remove; null means there is
// nothing to take away.
std::shared_ptr<View> NavigationController::showTopView()
{
    if (!view_) {
        return nullptr;
    }
    const auto top = topViewController();
    const auto topView = top ? top->view() : nullptr;
    auto shown = shownView_.lock();
    if (shown == topView) {
        return nullptr;
    }
    shownView_ = topView;
    const bool inPlace = shown && shown->superview() == view_.get();
    if (topView) {
        // Over the view it replaces, which stays (out of reach) until the keyboard has left it.
        const auto& subviews = view_->subviews();
        // With the old view at index 0 below the bar's views, the new one goes in at 1, above the
        // old and still under the bar. With nothing shown it goes to 0, the very bottom.
        const auto below = inPlace ? std::find(subviews.begin(), subviews.end(), shown) : subviews.end();
        topView->setFrame(contentFrame(*top));
        view_->insertSubview(topView, below == subviews.end() ? 0 : std::size_t(below - subviews.begin()) + 1);
    }
    return inPlace ? shown : nullptr;
}

void NavigationController::showTopItem(const std::function<void()>& handOver)
{
    const auto top = topViewController();
    std::optional<std::string> backTitle;
    if (stack_.size() > 1) {
        // The back button names the screen it leads to: on a stack of A and B it carries A's
        // title, or the default if that is empty.
        const auto& below = stack_[stack_.size() - 2]->navigationItem();
        backTitle = below.title().empty() ? defaultBackTitle : below.title();
    }
    // The bar keeps this callback and the controller owns the bar, so a strong pointer would keep
    // both alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The hand-over runs before showItem() returns, which is why transition() may capture its
    // locals by reference.
    bar_->showItem(top ? top->navigationItem_ : nullptr, backTitle, [weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) {
            self->popViewController(true);
        }
    }, handOver);
}

// In a 320 by 568 view with a status bar of 20 and a bar height of 44, content starts at 64 and is
// 504 high. With the bar hidden, or translucent over a controller that extends to the top edge, it
// fills the view.
Rect NavigationController::contentFrame(const ViewController& controller) const
{
    const Rect bounds = view_->bounds();
    const bool underBar = barHidden_
        || (containsEdge(controller.edgesForExtendedLayout(), RectEdge::top) && bar_->isTranslucent());
    const double top = underBar ? 0 : Application::shared().statusBarFrame().height() + barHeight;
    return Rect(0, top, bounds.width(), bounds.height() - top);
}

} // namespace tarnwick::platform
