#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/FocusChain.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewWidget.h"
#include "platform/ui/WindowCloseFilter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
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
    public:
        WindowWidget()
        {
            QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
                // A control that gives the focus up while it stays on show (a search field after Enter)
                // is where the next Tab goes on from.
                const bool givenUp = !now && old && old->isVisible() && isAncestorOf(old);
                lastFocused_ = givenUp ? old : nullptr;
            });
        }

    protected:
        // Tab and Shift+Tab, and Qt moving the focus off a widget that is going away. A screen that goes
        // takes the focus with it: the next Tab starts at the top of the screen that came, rather than
        // the focus landing on a control (the bank page's Approve) nobody chose.
        bool focusNextPrevChild(bool next) override
        {
            auto window = ViewBacking::owner<Window>(this);
            QWidget* current = QApplication::focusWidget();
            if (current && !current->isVisible()) {
                current->clearFocus();
                return true;
            }
            if (!current && lastFocused_ && lastFocused_->isVisible())
                current = lastFocused_;
            return window && FocusChain::move(window->keyboardScope(), current, next);
        }

    private:
        QPointer<QWidget> lastFocused_;
    };
}

Window::Window()
    : View(new WindowWidget, fittedBounds())
    , closeFilter_(std::make_unique<WindowCloseFilter>([this] { return mayClose(); }))
{
    setBackgroundColor(Color::white());
    widget()->installEventFilter(closeFilter_.get());
    FocusRing::follow();
    KeyboardFocus::guard();
    // Escape reaches the window before the focused widget (a browser page included) can keep it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget(), nullptr, nullptr, Qt::WindowShortcut);
    // Escape held down answers once: its repeats would close the question it opened and open it again.
    escape->setAutoRepeat(false);
    QObject::connect(escape, &QShortcut::activated, widget(), [this] { performEscape(); });
    if (onRealDisplay()) {
        widget()->setFixedSize(widget()->size());
        // The browser engine draws through OpenGL; a window created for plain drawing would be destroyed
        // and made anew (going black) when the first web view arrives. A hidden OpenGL widget present from
        // the start has the window made for both.
        (new QOpenGLWidget(widget()))->hide();
    }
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
    if (FocusChain::closePopups(keyboardScope()) || FocusChain::closeSheet(keyboardScope()))
        return true;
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
