#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::platform {

class NavigationController;
class NavigationItem;
class Segue;
class Storyboard;
class View;
class Window;

enum class ModalPresentationStyle {
    fullScreen, // covers the presenter, which disappears until the dismissal
    overFullScreen, // drawn over the presenter, which stays on screen and hears nothing
};

enum class ModalTransitionStyle { coverVertical, crossDissolve };

// The edges of a controller's view that may reach under the navigation bar (a set of flags).
enum class RectEdge : unsigned { none = 0, top = 1, left = 2, bottom = 4, right = 8, all = 15 };
constexpr RectEdge operator|(RectEdge a, RectEdge b)
{
    return static_cast<RectEdge>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool containsEdge(RectEdge set, RectEdge edge)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(edge)) != 0;
}

enum class InterfaceOrientationMask : unsigned {
    portrait = 1U << 1,
    portraitUpsideDown = 1U << 2,
    landscapeRight = 1U << 3,
    landscapeLeft = 1U << 4,
    landscape = (1U << 3) | (1U << 4),
    all = (1U << 1) | (1U << 2) | (1U << 3) | (1U << 4),
    allButUpsideDown = (1U << 1) | (1U << 3) | (1U << 4),
};

using Completion = std::function<void()>;

// A screen: owns a view that it loads on first use, and hears when that view appears, disappears and
// lays out. Controllers are shared objects (create them with std::make_shared): the window, a navigation
// stack and a presenter own them; their links back (navigation controller, presenter) are weak.
//
// Appearance callbacks reach controllers that are on screen: the key window's root, what it presents and
// the top of each navigation controller among them. Transitions finish at once; `animated` is passed on.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, loaded on first use: `loadView`, then `viewDidLoad` once.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const;
    void loadViewIfNeeded();

    // Hooks for screens.
    // Makes the root view, a plain white view the size of the main screen that reports layout passes and
    // touches to this controller. A screen that builds its layout here calls this first, then adds to it.
    // Never call `view()` from a constructor: the controller must already be shared.
    virtual void loadView();
    // Called once by the storyboard after it built the controller.
    virtual void awakeFromNib() { }
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    // Around every layout pass of the view (appearance, size change, or a forced pass).
    virtual void viewWillLayoutSubviews() { }
    virtual void viewDidLayoutSubviews() { }
    // A touch on the view that no control took: ends editing in the view with force and passes the touch
    // on to no one. A screen may override it.
    virtual void touchesBegan();
    // What Escape (or an assistive technology's escape) does on this screen: the same road as tapping its
    // back control, the first item at the left of its navigation bar or else the bar's back button.
    // False when the screen shows no such control.
    virtual bool accessibilityPerformEscape();
    // Before a segue pushes its destination.
    virtual void prepare(Segue& /*segue*/, View* /*sender*/) { }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const;
    virtual bool shouldAutorotate() const;
    // Where the keyboard goes when this controller is presented: one of its view's controls, or nothing
    // for the first control in reading order.
    virtual std::shared_ptr<View> preferredFocusedView() const { return nullptr; }
    // A person asked to close the window this controller shows in. True keeps the window open (to ask a
    // question first, say); the controller then calls `closeWindow` if the window is to close after all.
    // The window asks the controllers it shows, topmost first, and closes when none keeps it open. By
    // default a controller keeps nothing open.
    virtual bool shouldKeepWindowOpen(const Completion& closeWindow);

    // True from the start of a pop that takes this controller off its navigation stack (alone, or with
    // the ones above it) until its `viewDidDisappear`.
    bool isMovingFromParent() const;
    bool isMovingToParent() const;

    const std::string& title() const;
    // Also the navigation item's title.
    void setTitle(std::string title);
    NavigationItem& navigationItem() const;

    // The navigation controller on whose stack this controller is, if any.
    std::shared_ptr<NavigationController> navigationController() const;
    ViewController* parent() const;

    // Presentation. A controller on a navigation stack presents from, and is presented by, its navigation
    // controller (the top of its chain of parents). Ignored, completion and all, while that presenter
    // already presents something or when `controller` is shown elsewhere already.
    void present(std::shared_ptr<ViewController> controller, bool animated, Completion completion = {});
    // Dismisses what this controller (or its chain of parents) presents, with everything presented above
    // it; otherwise dismisses this controller (or the parent that was presented); otherwise does nothing.
    // The completion runs once a dismissal has finished, and not at all when there was nothing to dismiss.
    void dismiss(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> presentedViewController() const;
    bool isBeingDismissed() const;

    ModalPresentationStyle modalPresentationStyle() const;
    void setModalPresentationStyle(ModalPresentationStyle style);
    ModalTransitionStyle modalTransitionStyle() const;
    void setModalTransitionStyle(ModalTransitionStyle style);
    bool isModalInPresentation() const;
    void setModalInPresentation(bool modal);
    RectEdge edgesForExtendedLayout() const;
    void setEdgesForExtendedLayout(RectEdge edges);

    // The storyboard this controller was made from, if any.
    std::shared_ptr<Storyboard> storyboard() const;
    // Makes the segue's destination from this controller's storyboard, lets `prepare` fill it and pushes it
    // on the navigation controller (presents it when there is none). Nothing happens for a segue or a
    // destination the storyboard does not know.
    void performSegue(const std::string& identifier, View* sender);

protected:
    // Containers (the navigation controller) show their children's views and forward appearance.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return {}; }
    virtual std::shared_ptr<ViewController> childShownOnAppearance() const { return nullptr; }
    // Places the children's views; runs in every layout pass before `viewDidLayoutSubviews`.
    virtual void layoutChildViews() { }

private:
    friend class ControllerRootView;
    friend class NavigationController;
    friend class Storyboard;
    friend class Window;

    // Appearance as containers, the window and presentation send it: `begin` sends the will-callback
    // (once per change), `end` the matching did-callback.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();
    bool isOnScreen() const;
    // A layout pass of the loaded view now: `viewWillLayoutSubviews`, the children's frames, the view's
    // layout, `viewDidLayoutSubviews`.
    void layoutViewNow();

    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    ViewController* presentationContext();
    const ViewController* presentationContext() const;
    void dismissPresented(bool animated, Completion completion);
    void showPresented(ViewController& controller, bool animated);
    bool isPresenterOf(const ViewController& controller) const;

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    ViewController* parent_ = nullptr;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::vector<std::weak_ptr<View>> hiddenByPresentation_;
    // The control that had the keyboard when something was presented or pushed over this controller.
    std::weak_ptr<View> keyboardWhenCovered_;
    std::shared_ptr<Storyboard> storyboard_;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool animatedAppearance_ = false;
    bool movingFromParent_ = false;
    bool movingToParent_ = false;
    bool beingDismissed_ = false;
    bool coveredPresenter_ = false;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::fullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::coverVertical;
    bool modalInPresentation_ = false;
    RectEdge edgesForExtendedLayout_ = RectEdge::all;
};

} // namespace tarnwick::platform
