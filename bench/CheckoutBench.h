#pragma once

// What the checkout benchmarks share: a sandbox gateway on loopback (plain HTTP, as the demo uses),
// the checkout pointed at it, a host screen on an offscreen key window, and ways to wait for screens
// and to read the time and the memory the process uses.
#include "MerchantHash.h"
#include "QuietConsole.h"
#include "SandboxGateway.h"
#include "ScreenBenchMain.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarnwick::bench {

// Milliseconds on the steady clock.
inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds since the epoch on the system clock: the clock a page's performance timeline uses.
inline double epochMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One turn of the Qt event loop that sleeps until an event comes, as an application's loop does (Qt
// ignores the wait when given a time limit, so a limited turn spins and takes a core from the process
// being measured); a timer wakes it every few milliseconds to look at the clock.
inline void sleepingTurn()
{
    QTimer wake;
    wake.start(5);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the Qt event loop until `done` says so or `seconds` pass; what `done` says at the end.
inline bool waitFor(const std::function<bool()>& done, double seconds = 30)
{
    const double deadline = nowMs() + seconds * 1000;
    while (!done() && nowMs() < deadline)
        sleepingTurn();
    return done();
}

// Runs the event loop for `seconds`, as a person who looks at a screen before tapping.
inline void idle(double seconds)
{
    const double until = nowMs() + seconds * 1000;
    while (nowMs() < until)
        sleepingTurn();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The proportional set size of this process and every process under it (the web engine's), in MiB.
inline double processTreeMiB()
{
    std::map<int, int> parents;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const auto fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parents[pid] = fields[1].toInt();
    }
    double kib = 0;
    std::vector<int> tree { static_cast<int>(::getpid()) };
    for (std::size_t i = 0; i < tree.size(); ++i) {
        QFile rollup("/proc/" + QString::number(tree[i]) + "/smaps_rollup");
        if (rollup.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : rollup.readAll().split('\n')) {
                if (line.startsWith("Pss:"))
                    kib += line.mid(4).trimmed().split(' ').front().toDouble();
            }
        }
        for (const auto& [pid, parent] : parents) {
            if (parent == tree[i])
                tree.push_back(pid);
        }
    }
    return kib / 1024;
}

// Taps the tile of `tiles` whose caption reads `caption`; false when there is none.
inline bool tapTile(platform::CollectionView& tiles, const std::string& caption)
{
    using platform::IndexPath;
    using platform::testing::ControlDriver;
    ControlDriver::layout(*tiles.superview());
    for (int item = 0; item < tiles.numberOfItems(0); ++item) {
        const auto tile = std::dynamic_pointer_cast<CollectionBanner>(tiles.cellForItem(IndexPath::forItem(item)));
        if (tile && tile->lblTitle.lock()->text() == caption)
            return ControlDriver::selectItem(tiles, IndexPath::forItem(item));
    }
    return false;
}

class CountingHost : public PayWithTarnwickCallback {
public:
    void KovCallback(const platform::Json&) override { ++results; }
    int results = 0;
};

// A host whose screen opens checkouts against a sandbox gateway of its own.
class SandboxCheckout {
public:
    static inline const std::string salt = "bench-checkout-salt";

    SandboxCheckout()
    {
        sandbox::SandboxSettings settings;
        settings.https = false;
        settings.salt = salt;
        gateway = std::make_unique<sandbox::SandboxGateway>(settings);
        started = gateway->start();
        saved_ = CheckoutSettings::current();
        CheckoutSettings checkout = saved_;
        checkout.testBaseUrl = gateway->baseUrl();
        CheckoutSettings::apply(checkout);
        platform::StorageLocation::setMemoryOnly();
        const double beforeSetUp = nowMs();
        PayWithTarnwick::setUp(host);
        setUpMs = nowMs() - beforeSetUp;
        screens.show(hostRoot);
        hostRoot->present(hostScreen, false);
    }
    ~SandboxCheckout()
    {
        TimeProgress::timeProgress().setTimerInvalidate();
        PayWithTarnwick::setUp(nullptr);
        CheckoutSettings::apply(saved_);
        platform::StorageLocation::reset();
        gateway->stop();
    }
    SandboxCheckout(const SandboxCheckout&) = delete;
    SandboxCheckout& operator=(const SandboxCheckout&) = delete;

    std::shared_ptr<Payment> makePayment()
    {
        std::map<std::string, std::string> data { { "txnid", "BENCH-" + std::to_string(++payments_) },
            { "amount", "1250.50" }, { "productinfo", "Books" }, { "firstname", "Asha Rao" },
            { "email", "asha@example.com" }, { "phone", "9876543210" }, { "key", gateway->profile().merchantKey() },
            { "pay_mode", "test" } };
        data["hash"] = sandbox::MerchantHash::compute(data, salt);
        return std::make_shared<Payment>(data);
    }

    // Opens a checkout; `invoked` is called right after invokePaymentOptionsView returns.
    void open(const std::shared_ptr<Payment>& payment)
    {
        PayWithTarnwick::invokePaymentOptionsView(payment, hostScreen);
        checkout = std::dynamic_pointer_cast<platform::NavigationController>(hostScreen->presentedViewController());
    }

    template <class T> std::shared_ptr<T> top() const
    {
        return checkout ? std::dynamic_pointer_cast<T>(checkout->topViewController()) : nullptr;
    }

    // The bank page's web view once a bank page is on top; nothing when none came within `seconds`.
    std::shared_ptr<platform::WebView> bankPageWebView(double seconds) const
    {
        std::shared_ptr<platform::WebView> page;
        waitFor(
            [&] {
                const auto bankPage = top<WebPaymentViewController>();
                page = bankPage ? bankPage->webView.lock() : nullptr;
                return page != nullptr;
            },
            seconds);
        return page;
    }

    // Takes the checkout off the screen without a result, and stops its countdown.
    void close()
    {
        TimeProgress::timeProgress().setTimerInvalidate();
        if (hostScreen->presentedViewController())
            hostScreen->dismiss(false);
        checkout.reset();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<sandbox::SandboxGateway> gateway;
    bool started = false;
    // How long the host's setUp took (the process's first readies the text engine).
    double setUpMs = 0;
    std::shared_ptr<CountingHost> host = std::make_shared<CountingHost>();
    platform::testing::ScreenDriver screens;
    std::shared_ptr<platform::ViewController> hostRoot = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::ViewController> hostScreen = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::NavigationController> checkout;

private:
    CheckoutSettings saved_;
    int payments_ = 0;
};

} // namespace tarnwick::bench
