/*
 * Runs a screen's life: loading its view once, sending it will and did callbacks, and showing
 * other controllers over it. Presenting and dismissing are handed to the topmost parent, which
 * owns what it presents while the presented controller points back weakly. Both then drive a small
 * state machine in two steps, begin and end, which is passed on to child controllers. Callbacks
 * may call back in at many points, so links and states are changed in a deliberate order around
 * them.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ControllerRootView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Segue.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace tarnwick::platform {

ViewController::ViewController()
    : navigationItem_(std::make_shared<NavigationItem>())
{
}

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view()
{
    loadViewIfNeeded();
    return view_;
}

bool ViewController::isViewLoaded() const
{
    return view_ != nullptr;
}

void ViewController::loadViewIfNeeded()
{
    // The flag stops a `loadView` override that asks for `view()` from loading again; until a view
    // has been made, such a call gets a null pointer.
    if (view_ || loadingView_) {
        return;
    }
    loadingView_ = true;
    loadView();
    // An override that made no view gets the plain one, so `viewDidLoad` can count on having a
    // view.
    if (!view_) {
        ViewController::loadView();
    }
    loadingView_ = false;
    viewDidLoad();
}

void ViewController::loadView()
{
    if (view_) {
        return;
    }
    view_ = std::make_shared<ControllerRootView>(Screen::main().bounds(), weak_from_this());
    view_->setBackgroundColor(Color::white());
}

void ViewController::touchesBegan()
{
    if (view_) {
        view_->endEditing(true);
    }
}

bool ViewController::accessibilityPerformEscape()
{
    const auto navigation = navigationController();
    if (!navigation || navigation->isNavigationBarHidden()) {
        return false;
    }
    // A left item decides alone: when its activation returns false, so does this, and the back
    // button is not tried.
    if (const auto back = navigationItem().leftBarButtonItem()) {
        return back->accessibilityActivate();
    }
    if (navigation->topViewController().get() == this && navigation->navigationBar().backButtonTitle()) {
        navigation->navigationBar().tapBackButton();
        return true;
    }
    return false;
}

InterfaceOrientationMask ViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::allButUpsideDown;
}

bool ViewController::shouldAutorotate() const
{
    return true;
}

bool ViewController::shouldKeepWindowOpen(const Completion&)
{
    return false;
}

bool ViewController::isMovingFromParent() const
{
    return movingFromParent_;
}

bool ViewController::isMovingToParent() const
{
    return movingToParent_;
}

const std::string& ViewController::title() const
{
    return title_;
}

void ViewController::setTitle(std::string title)
{
    title_ = title;
    navigationItem_->setTitle(std::move(title));
}

NavigationItem& ViewController::navigationItem() const
{
    return *navigationItem_;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller does not find itself, and with
    // nested ones the nearest wins.
    for (auto* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (auto* navigation = dynamic_cast<NavigationController*>(ancestor)) {
            return std::static_pointer_cast<NavigationController>(navigation->weak_from_this().lock());
        }
    }
    return nullptr;
}

ViewController* ViewController::parent() const
{
    return parent_;
}

ViewController* ViewController::presentationContext()
{
    auto* context = this;
    while (context->parent_) {
        context = context->parent_;
    }
    return context;
}

const ViewController* ViewController::presentationContext() const
{
    return const_cast<ViewController*>(this)->presentationContext();
}

bool ViewController::isPresenterOf(const ViewController& controller) const
{
    // Climbs the weak presenter links from `controller`. When A presents B and B presents C,
    // asking A about C visits B, then A, and answers true.
    for (auto presenter = controller.presenting_.lock(); presenter; presenter = presenter->presenting_.lock()) {
        if (presenter.get() == this) {
            return true;
        }
    }
    return false;
}

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated, Completion completion)
{
    auto* context = presentationContext();
    // Each test keeps the links a simple chain: one presented controller per presenter, one
    // presenter per controller, no ring, and no controller that already sits in a container.
    const bool unavailable = !controller || controller.get() == context || context->presented_
        || controller->parent_ || !controller->presenting_.expired() || controller->presented_
        || controller->isPresenterOf(*context);
    if (unavailable) {
        return;
    }
    // Loaded before any link is made, because `showPresented` uses the view without checking it.
    // `viewDidLoad` therefore runs while the controller has no presenter yet.
    controller->loadViewIfNeeded();
    // Noted before the new view takes the keyboard; `dismissPresented` gives it back to this view.
    if (context->view_)
        context->keyboardWhenCovered_ = KeyboardFocus::holder(*context->view_);
    context->presented_ = controller;
    controller->presenting_ = context->weak_from_this();
    context->showPresented(*controller, animated);
    KeyboardFocus::give(*controller->view_, controller->preferredFocusedView());
    if (completion) {
        completion();
    }
}

void ViewController::showPresented(ViewController& controller, bool animated)
{
    const bool covers = controller.presentationStyle_ == ModalPresentationStyle::fullScreen;
    if (auto* window = view_ ? Window::containing(*view_) : nullptr) {
        if (covers) {
            for (const auto& below : window->subviews()) {
                // Only views that were visible are recorded, so one that was hidden beforehand
                // stays hidden after the dismissal.
                if (!below->isHidden()) {
                    below->setHidden(true);
                    controller.hiddenByPresentation_.push_back(below);
                }
            }
        }
        controller.view_->setFrame(window->bounds());
        window->addSubview(controller.view_);
    }
    // A presenter off screen still links and places the view, but no callbacks go out, and
    // `coveredPresenter_` stays false so that the dismissal sends the presenter none either.
    if (!isOnScreen()) {
        return;
    }
    // With a covering style the order is: presenter will disappear, controller will appear,
    // presenter did disappear, controller did appear.
    controller.coveredPresenter_ = covers;
    if (covers) {
        beginAppearance(false, animated);
    }
    controller.beginAppearance(true, animated);
    if (covers) {
        endAppearance();
    }
    controller.endAppearance();
}

void ViewController::dismiss(bool animated, Completion completion)
{
    auto* context = presentationContext();
    // What is presented goes before the presenter itself. When A presents B and B presents C, the
    // first `dismiss` on B closes C and a second closes B through A.
    if (context->presented_) {
        context->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = context->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, Completion completion)
{
    if (!presented_) {
        return;
    }
    // Unlinked first, so that a dismissal asked for from the callbacks below finds nothing left to do.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Each move empties the link it reads, and `chain` then keeps the controllers alive until the
    // end. With A presenting B and B presenting C, a dismissal on A collects B, C; the reversed
    // loops below treat C first.
    for (auto controller = std::move(presented_); controller; controller = std::move(controller->presented_)) {
        controller->beingDismissed_ = true;
        chain.push_back(controller);
    }
    // Only the controller directly above this one counts: if it did not cover this one, no
    // disappearance was sent, so no appearance is due.
    const bool reveal = chain.front()->coveredPresenter_;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->beginAppearance(false, animated);
    }
    if (reveal) {
        beginAppearance(true, animated);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->endAppearance();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& hidden : (*it)->hiddenByPresentation_) {
            if (auto view = hidden.lock()) {
                view->setHidden(false);
            }
        }
        (*it)->hiddenByPresentation_.clear();
    }
    // The keyboard goes back while the question still shows: a focused widget that goes is told to
    // assistive technologies as focused once more, and a reader would name the answer that went last.
    if (view_) {
        KeyboardFocus::give(*view_, keyboardWhenCovered_.lock());
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto& controller = **it;
        if (controller.view_) {
            controller.view_->removeFromSuperview();
        }
        // Cleared only now, so that the disappearance callbacks above can still ask for the
        // presenter and see `isBeingDismissed` as true.
        controller.presenting_.reset();
        controller.beingDismissed_ = false;
        controller.coveredPresenter_ = false;
    }
    // `viewDidAppear` comes after the dismissed views have left, and the completion after that.
    if (reveal) {
        endAppearance();
    }
    if (completion) {
        completion();
    }
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    // Presentation links sit on the topmost parent, so a controller inside a container has to look
    // up its chain to find them.
    for (const auto* controller = this; controller; controller = controller->parent_) {
        if (auto presenter = controller->presenting_.lock()) {
            return presenter;
        }
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    for (const auto* controller = this; controller; controller = controller->parent_) {
        if (controller->presented_) {
            return controller->presented_;
        }
    }
    return nullptr;
}

bool ViewController::isBeingDismissed() const
{
    return beingDismissed_;
}

ModalPresentationStyle ViewController::modalPresentationStyle() const
{
    return presentationStyle_;
}

void ViewController::setModalPresentationStyle(ModalPresentationStyle style)
{
    presentationStyle_ = style;
}

ModalTransitionStyle ViewController::modalTransitionStyle() const
{
    return transitionStyle_;
}

void ViewController::setModalTransitionStyle(ModalTransitionStyle style)
{
    transitionStyle_ = style;
}

bool ViewController::isModalInPresentation() const
{
    return modalInPresentation_;
}

void ViewController::setModalInPresentation(bool modal)
{
    modalInPresentation_ = modal;
}

RectEdge ViewController::edgesForExtendedLayout() const
{
    return edgesForExtendedLayout_;
}

void ViewController::setEdgesForExtendedLayout(RectEdge edges)
{
    edgesForExtendedLayout_ = edges;
    // Testing for a loaded view keeps this setter from causing a load.
    if (auto navigation = navigationController(); navigation && navigation->isViewLoaded()) {
        navigation->layoutViewNow();
    }
}

std::shared_ptr<Storyboard> ViewController::storyboard() const
{
    return storyboard_;
}

void ViewController::performSegue(const std::string& identifier, View* sender)
{
    if (!storyboard_) {
        return;
    }
    auto destination = storyboard_->instantiateSegueDestination(identifier);
    if (!destination) {
        return;
    }
    // `shared_from_this` throws unless a shared pointer already owns this controller.
    Segue segue(identifier, shared_from_this(), destination);
    prepare(segue, sender);
    if (auto navigation = navigationController()) {
        navigation->pushViewController(destination, true);
    } else {
        present(destination, true);
    }
}

// Asking twice for the same direction sends nothing the second time. A reversal before
// `endAppearance` is accepted: going from appearing to disappearing, only `viewDidDisappear`
// follows.
void ViewController::beginAppearance(bool appearing, bool animated)
{
    if (appearing) {
        if (isOnScreen()) {
            return;
        }
        loadViewIfNeeded();
        appearance_ = AppearanceState::appearing;
        animatedAppearance_ = animated;
        viewWillAppear(animated);
        if (auto child = childShownOnAppearance()) {
            child->beginAppearance(true, animated);
        }
        return;
    }
    if (!isOnScreen()) {
        return;
    }
    appearance_ = AppearanceState::disappearing;
    animatedAppearance_ = animated;
    viewWillDisappear(animated);
    // Children that are off screen return at once, so offering it to the whole list is harmless.
    for (const auto& child : childrenForAppearance()) {
        child->beginAppearance(false, animated);
    }
}

void ViewController::endAppearance()
{
    if (appearance_ == AppearanceState::appearing) {
        // The state settles before the callbacks, so a nested `endAppearance` finds nothing to
        // finish. Layout comes first, giving `viewDidAppear` the final frames.
        appearance_ = AppearanceState::appeared;
        layoutViewNow();
        viewDidAppear(animatedAppearance_);
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(animatedAppearance_);
    } else {
        return;
    }
    for (const auto& child : childrenForAppearance()) {
        child->endAppearance();
    }
}

bool ViewController::isOnScreen() const
{
    // A controller counts as off screen from the moment it starts to disappear, which lets a new
    // appearance begin before the old change has ended.
    return appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared;
}

void ViewController::layoutViewNow()
{
    if (view_) {
        // Marking the view first makes the pass run even when nothing had asked for layout.
        view_->setNeedsLayout();
        view_->layoutIfNeeded();
    }
}

} // namespace tarnwick::platform
