#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarnwick::platform {

class NavigationBar;

// A stack of controllers under one navigation bar; the top one shows. Transitions finish at once: the
// controller leaving hears will/did-disappear, the one arriving will/did-appear, when the stack is on screen.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    // Ignored for a controller that is already on a stack or presented.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Nothing at the root; otherwise gives back the controller taken off.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Nothing when `controller` is not on the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController& controller, bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const;
    std::shared_ptr<ViewController> topViewController() const;
    // What the stack shows: the controller presented over it if any, otherwise the top.
    std::shared_ptr<ViewController> visibleViewController() const;

    NavigationBar& navigationBar() const;
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The bar's height below the status bar.
    static constexpr double barHeight = 44;

    // The top controller's escape.
    bool accessibilityPerformEscape() override;

    // Asked of the visible controller; the defaults when there is none.
    InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;
    // Asks the controllers of the stack, top first.
    bool shouldKeepWindowOpen(const Completion& closeWindow) override;

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    std::shared_ptr<ViewController> childShownOnAppearance() const override;
    void layoutChildViews() override;

private:
    void transition(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
    // Shows the top controller's view; the view it replaces, left in place under it, if any.
    std::shared_ptr<View> showTopView();
    // The top controller's item in the bar; `handOver` runs as NavigationBar::showItem says.
    void showTopItem(const std::function<void()>& handOver = {});
    void layoutBar();
    Rect contentFrame(const ViewController& controller) const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::weak_ptr<View> shownView_;
    bool barHidden_ = false;
};

} // namespace tarnwick::platform
