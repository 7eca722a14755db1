// The sample merchant application: builds a payment record from a customer profile, computes the
// merchant's hash, points the checkout at the sandbox gateway, registers its callback and opens the
// checkout. With a display and no scripted options a person pays; otherwise a scripted customer does.
// Every result is printed as one JSON line on stdout; the library's console lines go to stderr.
#include "DemoPayment.h"
#include "FastClock.h"
#include "HostOptions.h"
#include "QuietStartup.h"
#include "QuitWhileHeld.h"
#include "ResultPrinter.h"
#include "SandboxGateway.h"
#include "ScriptedCustomer.h"
#include "ShopWindow.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/QtDispatcher.h"
#include "platform/foundation/Json.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include <unistd.h>

using namespace tarnwick;

namespace {

bool hasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// The gateway the checkout talks to: the one named on the command line, or a sandbox of our own.
std::string pointCheckoutAtGateway(
    const demo::HostOptions& options, const std::string& profilePath, std::unique_ptr<sandbox::SandboxGateway>& own)
{
    std::string gateway = options.gateway;
    if (gateway.empty()) {
        sandbox::SandboxSettings sandboxSettings;
        sandboxSettings.profilePath = demo::DemoPayment::sandboxProfile(profilePath);
        // Plain HTTP on loopback, which needs no CA file; `--gateway` with `--ca` pays over HTTPS.
        sandboxSettings.https = false;
        own = std::make_unique<sandbox::SandboxGateway>(sandboxSettings);
        if (!own->start())
            throw std::runtime_error("host-app: the sandbox gateway could not start");
        gateway = own->baseUrl();
        if (!options.trickle.empty())
            own->scriptFault(options.trickle, sandbox::Fault { sandbox::Fault::Kind::Trickle });
        if (!options.stall.empty())
            own->scriptFault(options.stall, sandbox::Fault { sandbox::Fault::Kind::Delay, demo::QuitWhileHeld::holdSeconds });
    }
    CheckoutSettings settings = CheckoutSettings::current();
    settings.testBaseUrl = gateway;
    settings.productionBaseUrl = gateway;
    settings.caBundlePath = options.caBundle;
    if (options.requestDeadline > 0)
        settings.requestDeadlineSeconds = options.requestDeadline;
    std::string refusal;
    if (!CheckoutSettings::apply(settings, &refusal))
        throw std::runtime_error("host-app: " + refusal);
    return gateway;
}

} // namespace

int main(int argc, char** argv)
{
    const auto options = demo::HostOptions::parse(argc, argv);
    if (!options)
        return 2;
    const bool scripted = options->scripted || !hasDisplay();
    std::optional<demo::QuietStartup> quiet;
    if (!hasDisplay()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        quiet.emplace();
    }
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Stops after the application: the checkout's connections close with it, so that stopping never
    // waits for a connection the client still holds open.
    std::unique_ptr<sandbox::SandboxGateway> ownGateway;
    QApplication app(argc, argv);

    std::ostream results(std::cout.rdbuf());
    std::cout.rdbuf(std::cerr.rdbuf());

    std::optional<demo::DemoPayment> order;
    try {
        const std::string profile = demo::DemoPayment::profilePath(options->profile);
        std::cerr << "host-app: gateway " << pointCheckoutAtGateway(*options, profile, ownGateway) << '\n';
        order.emplace(profile, options->refuseSession);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    if (options->clockSpeed > 1)
        platform::Dispatcher::install(
            std::make_shared<demo::FastClock>(std::make_shared<platform::QtDispatcher>(), options->clockSpeed));

    std::optional<demo::QuitWhileHeld> quitWhileHeld;
    if (!options->quitDuring.empty())
        quitWhileHeld.emplace(*ownGateway, options->quitDuring);

    demo::ShopWindow shop(std::move(*order));
    const auto openCheckout = [&] { shop.pay(); };
    shop.show();

    demo::ScriptedCustomer customer(*options, [](const std::string& problem) {
        std::cerr << "host-app: " << problem << '\n';
        QCoreApplication::exit(1);
    });
    PayWithTarnwick::setUp(std::make_shared<demo::ResultPrinter>(results, [&](const platform::Json& result) {
        platform::DispatchQueue::main().async([&, result] {
            shop.showResult(result);
            if (!scripted)
                return;
            customer.finish();
            QCoreApplication::exit(0);
        });
    }));
    if (scripted)
        customer.start(openCheckout);
    return app.exec();
}
