#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowCloseFilter.h"

#include <QWidget>
#include <utility>

namespace tarnwick::platform {

Window::Window()
    : View(Screen::main().bounds())
    , closeFilter_(std::make_unique<WindowCloseFilter>([this] { return mayClose(); }))
{
    setBackgroundColor(Color::white());
    widget()->installEventFilter(closeFilter_.get());
}

Window::~Window() = default;

std::shared_ptr<ViewController> Window::rootViewController() const
{
    return root_;
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == root_) {
        return;
    }
    const auto previous = std::exchange(root_, std::move(controller));
    if (previous && visible_) {
        previous->beginAppearance(false, false);
    }
    if (root_) {
        const auto& view = root_->view();
        view->setFrame(bounds());
        insertSubview(view, 0);
        if (visible_) {
            root_->beginAppearance(true, false);
        }
    }
    if (previous) {
        if (previous->isViewLoaded() && previous->view()->superview() == this) {
            previous->view()->removeFromSuperview();
        }
        previous->endAppearance();
    }
    if (root_) {
        root_->endAppearance();
    }
}

void Window::makeKeyAndVisible()
{
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    if (visible_) {
        return;
    }
    visible_ = true;
    widget()->show();
    if (root_) {
        root_->beginAppearance(true, false);
        root_->endAppearance();
    }
}

bool Window::isKeyWindow() const
{
    return Application::shared().keyWindow().get() == this;
}

bool Window::isVisible() const
{
    return visible_;
}

Window* Window::containing(const View& view)
{
    auto* top = const_cast<View*>(&view);
    while (top->superview()) {
        top = top->superview();
    }
    return dynamic_cast<Window*>(top);
}

void Window::performClose()
{
    widget()->close();
}

bool Window::mayClose()
{
    if (!closingWithoutAsking_) {
        std::weak_ptr<View> weakSelf = weak_from_this();
        const Completion closeWindow = [weakSelf] {
            if (const auto self = std::static_pointer_cast<Window>(weakSelf.lock()))
                self->closeWithoutAsking();
        };
        if (controllersKeepOpen(closeWindow))
            return false;
    }
    visible_ = false;
    return true;
}

bool Window::controllersKeepOpen(const Completion& closeWindow) const
{
    std::vector<std::shared_ptr<ViewController>> shown;
    for (auto controller = root_; controller; controller = controller->presentedViewController())
        shown.push_back(controller);
    for (auto top = shown.rbegin(); top != shown.rend(); ++top) {
        if ((*top)->shouldKeepWindowOpen(closeWindow))
            return true;
    }
    return false;
}

void Window::closeWithoutAsking()
{
    closingWithoutAsking_ = true;
    widget()->close();
    closingWithoutAsking_ = false;
}

} // namespace tarnwick::platform
