#include "platform/ui/PresentationWindow.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnwick::platform {

namespace {

    // The empty screen under the presented one: when it appears again, what covered it has gone.
    class UncoveredRoot final : public ViewController {
    public:
        explicit UncoveredRoot(Completion uncovered)
            : uncovered_(std::move(uncovered))
        {
        }
        void viewDidAppear(bool) override
        {
            if (std::exchange(shownBefore_, true) && uncovered_)
                std::exchange(uncovered_, {})();
        }

    private:
        Completion uncovered_;
        bool shownBefore_ = false;
    };

    std::vector<std::shared_ptr<Window>>& openWindows()
    {
        static std::vector<std::shared_ptr<Window>> windows;
        return windows;
    }

    void dropOpenWindows() { std::exchange(openWindows(), {}).clear(); }

    // Their screens go when the event loop ends, while a web view among them can still be destroyed; an
    // application that never ran the loop drops them as it is torn down.
    void dropOpenWindowsOnExit()
    {
        static const bool registered = [] {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, dropOpenWindows);
            qAddPostRoutine(dropOpenWindows);
            return true;
        }();
        (void)registered;
    }

    void giveKeyBack(const std::weak_ptr<Window>& window, const std::weak_ptr<Window>& previousKey)
    {
        auto& application = Application::shared();
        const auto key = application.keyWindow();
        if (key && key == window.lock())
            application.setKeyWindow(previousKey.lock());
    }

    void closeAndRelease(const std::weak_ptr<Window>& weakWindow)
    {
        const auto window = weakWindow.lock();
        if (!window)
            return;
        window->performClose();
        auto& windows = openWindows();
        windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    }

} // namespace

std::shared_ptr<Window> PresentationWindow::present(std::shared_ptr<ViewController> controller, const std::string& title)
{
    dropOpenWindowsOnExit();
    const std::weak_ptr<Window> previousKey = Application::shared().keyWindow();
    auto window = std::make_shared<Window>();
    const std::weak_ptr<Window> weakWindow = window;
    // The key window goes back at once: a screen that the dismisser's own work opens next finds the window
    // that was key before (or none), not this one, which closes only once that work is over.
    window->setRootViewController(std::make_shared<UncoveredRoot>([weakWindow, previousKey] {
        giveKeyBack(weakWindow, previousKey);
        DispatchQueue::main().async([weakWindow] { closeAndRelease(weakWindow); });
    }));
    window->setTitle(title);
    // Closing it is not the host's last word: the application goes on when it was its only window.
    window->widget()->setAttribute(Qt::WA_QuitOnClose, false);
    window->makeKeyAndVisible();
    const auto root = window->rootViewController();
    root->present(controller, true);
    if (!controller || root->presentedViewController() != controller) {
        // Shown elsewhere already: nothing to keep this window for.
        giveKeyBack(weakWindow, previousKey);
        window->performClose();
        return nullptr;
    }
    openWindows().push_back(window);
    return window;
}

} // namespace tarnwick::platform
