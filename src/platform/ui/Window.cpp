#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewWidget.h"
#include "platform/ui/WindowCloseFilter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tarnwick::platform {

namespace {
    constexpr double windowWidth = 375;
    constexpr double tallestHeight = 812;
    constexpr double shortestHeight = 568;
    // Room left for the title bar the desktop draws above the window.
    constexpr double titleBarAllowance = 32;

    bool onRealDisplay()
    {
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    }

    // The main screen becomes the window the checkout runs in, sized for the display it opens on.
    Rect fittedBounds()
    {
        const QScreen* display = QGuiApplication::primaryScreen();
        if (onRealDisplay() && display) {
            const double free = display->availableGeometry().height() - titleBarAllowance;
            Screen::main().setSize(Size { windowWidth, std::clamp(free, shortestHeight, tallestHeight) },
                Screen::main().scale());
        }
        return Screen::main().bounds();
    }

    // The window's own widget: the keyboard's way through the topmost screen.
    class WindowWidget : public ViewWidget {
    protected:
        bool focusNextPrevChild(bool next) override
        {
            auto window = ViewBacking::owner<Window>(this);
            return window && FocusChain::move(window->keyboardScope(), QApplication::focusWidget(), next);
        }

        // Keys nobody took on the way up from the focused widget end here.
        void keyPressEvent(QKeyEvent* event) override
        {
            auto window = ViewBacking::owner<Window>(this);
            if (window && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
                event->accept();
                window->performEscape();
                return;
            }
            ViewWidget::keyPressEvent(event);
        }
    };
}

Window::Window()
    : View(new WindowWidget, fittedBounds())
    , closeFilter_(std::make_unique<WindowCloseFilter>([this] { return mayClose(); }))
{
    setBackgroundColor(Color::white());
    widget()->installEventFilter(closeFilter_.get());
    FocusRing::follow();
    if (onRealDisplay())
        widget()->setFixedSize(widget()->size());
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
    widget()->raise();
    widget()->activateWindow();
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

std::string Window::title() const
{
    return widget()->windowTitle().toStdString();
}

void Window::setTitle(const std::string& title)
{
    widget()->setWindowTitle(QString::fromStdString(title));
}

std::shared_ptr<ViewController> Window::topViewController() const
{
    auto top = root_;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

bool Window::performEscape()
{
    const auto top = topViewController();
    return top && top->accessibilityPerformEscape();
}

View& Window::keyboardScope()
{
    const auto top = topViewController();
    if (top && top->isViewLoaded() && containing(*top->view()) == this)
        return *top->view();
    return *this;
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
