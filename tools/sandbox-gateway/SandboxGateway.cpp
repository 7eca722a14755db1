#include "SandboxGateway.h"

#include "AcceptedConnections.h"
#include "BankLogoEndpoints.h"
#include "DiscountEndpoints.h"
#include "EmiEndpoints.h"
#include "SavedCardEndpoints.h"
#include "OlaEndpoints.h"
#include "FaultScript.h"
#include "SessionEndpoints.h"
#include "TlsIdentity.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifndef SANDBOX_PROFILE_DIR
#error "SANDBOX_PROFILE_DIR must name the folder of the shipped profiles"
#endif

namespace tarnwick::sandbox {

namespace {

struct RouteEntry {
    std::string method;
    std::string path;
    SandboxGateway::Route route;
};

GatewayRequest toGatewayRequest(const httplib::Request& request)
{
    GatewayRequest out { request.method, request.path, {} };
    for (const auto& [name, value] : request.params)
        out.form.emplace(name, value);
    return out;
}

void write(httplib::Response& response, const GatewayReply& reply)
{
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

// A path as it is; a bare name (no "/" and no ".") names a profile shipped with the sandbox.
std::string profileFile(const std::string& pathOrName)
{
    const std::string name = pathOrName.empty() ? "default" : pathOrName;
    if (name.find_first_of("/.") != std::string::npos)
        return name;
    return std::string(SANDBOX_PROFILE_DIR) + "/" + name + ".json";
}

} // namespace

struct SandboxGateway::Private {
    SandboxSettings settings;
    MerchantProfile profile;
    GatewayKeyPair keyPair;
    GatewaySessions sessions;
    StoredCards storedCards;
    std::unique_ptr<TlsIdentity> tls;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<bool> listenEnded { false };
    int port = 0;
    std::vector<RouteEntry> routes;
    FaultScript faults;
    std::unique_ptr<BankRoad> bankRoad;
    std::unique_ptr<UpiEndpoints> upi;

    mutable std::mutex mutex; // guards `received` and `stopping`
    std::vector<GatewayRequest> received;
    bool stopping = false;
    std::condition_variable stopSignal;

    explicit Private(SandboxSettings s)
        : settings(std::move(s))
        , profile(MerchantProfile::load(profileFile(settings.profilePath)))
        , storedCards(profile.storedCards())
    {
        if (settings.salt)
            profile.setSalt(*settings.salt);
        if (settings.https)
            tls = std::make_unique<TlsIdentity>();
    }

    void record(const httplib::Request& request)
    {
        std::lock_guard lock(mutex);
        received.push_back(toGatewayRequest(request));
    }

    // Waits up to `seconds`, or less when the gateway stops meanwhile.
    void pause(double seconds)
    {
        std::unique_lock lock(mutex);
        stopSignal.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    bool stopped() const
    {
        std::lock_guard lock(mutex);
        return stopping;
    }

    // Whether `fault` answered the request instead of the route (a delay only waits, a trickle only
    // slows the route's answer, a late reply is the route's answer held back).
    bool applyFault(const Fault& fault, const httplib::Request& request, httplib::Response& response,
        const SandboxGateway::Route& route)
    {
        if (fault.delaySeconds > 0 && fault.kind != Fault::Kind::LateReply)
            pause(fault.delaySeconds);
        switch (fault.kind) {
        case Fault::Kind::Delay:
        case Fault::Kind::Trickle:
            return false;
        case Fault::Kind::LateReply:
            write(response, route(toGatewayRequest(request)));
            pause(fault.delaySeconds);
            return true;
        case Fault::Kind::ServerErrorHtml:
            write(response,
                GatewayReply { 500,
                    "<html><head><title>500 Internal Server Error</title></head>"
                    "<body><h1>Internal Server Error</h1></body></html>",
                    "text/html" });
            return true;
        case Fault::Kind::NotJson:
            write(response, GatewayReply { 200, "Service temporarily unavailable", "application/json" });
            return true;
        case Fault::Kind::JsonArray:
            write(response, GatewayReply { 200, R"([{"status":true}])", "application/json" });
            return true;
        case Fault::Kind::Oversized:
            flood(response);
            return true;
        case Fault::Kind::DropConnection:
            // Promises a body, then fails to write it: the server closes the connection mid-reply.
            response.set_content_provider(
                64, "application/json", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return true;
        }
        return false;
    }

    // A gigabyte of blanks in chunks, for as long as the client reads and the gateway runs.
    void flood(httplib::Response& response)
    {
        constexpr std::size_t total = std::size_t(1) << 30;
        response.set_chunked_content_provider("application/json", [this](std::size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, ' ');
            if (offset >= total)
                sink.done();
            else if (stopped() || !sink.write(chunk.data(), std::min(chunk.size(), total - offset)))
                return false;
            return true;
        });
    }

    // Sends `reply` with its body a byte a second, until the gateway stops.
    void trickle(httplib::Response& response, const GatewayReply& reply)
    {
        response.status = reply.status;
        auto body = std::make_shared<std::string>(reply.body);
        response.set_content_provider(body->size(), reply.contentType.c_str(),
            [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                pause(1);
                return !stopped() && sink.write(body->data() + offset, 1);
            });
    }

    void installRoutes()
    {
        for (const auto& entry : routes) {
            auto handler = [this, route = entry.route](const httplib::Request& request, httplib::Response& response) {
                record(request);
                const auto fault = faults.take(request.path);
                if (fault && applyFault(*fault, request, response, route))
                    return;
                const GatewayReply reply = route(toGatewayRequest(request));
                if (fault && fault->kind == Fault::Kind::Trickle)
                    trickle(response, reply);
                else
                    write(response, reply);
            };
            if (entry.method == "GET")
                server->Get(entry.path, handler);
            else
                server->Post(entry.path, handler);
        }
        // One request per connection: a stop never waits for an idle keep-alive connection to time out.
        server->set_keep_alive_max_count(1);
        // A client may be slow to send its request on a loaded machine; like a production web server,
        // the sandbox waits up to a minute for it rather than closing a connection the client cannot
        // safely retry on (no request is ever sent twice). A stop ends such waits at once.
        server->set_keep_alive_timeout(60);
        server->set_read_timeout(60, 0);
        // On loopback compressing a reply costs far more than sending it (brotli, which the server
        // prefers when offered, takes tens of milliseconds for a large session reply), so replies go
        // out as they are. The request is the server's own, not a constant: dropping the header is safe.
        server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
            const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
};

SandboxGateway::SandboxGateway(SandboxSettings settings)
    : d(std::make_unique<Private>(std::move(settings)))
{
    SessionEndpoints::install(*this);
    EmiEndpoints::install(*this);
    DiscountEndpoints::install(*this);
    SavedCardEndpoints::install(*this);
    OlaEndpoints::install(*this);
    BankLogoEndpoints::install(*this);
    d->bankRoad = std::make_unique<BankRoad>(*this);
    d->upi = std::make_unique<UpiEndpoints>(*this);
}

SandboxGateway::~SandboxGateway() { stop(); }

bool SandboxGateway::start()
{
    if (d->server)
        return false;
    if (d->tls && !d->settings.caOutPath.empty() && !d->tls->writeCaCertificate(d->settings.caOutPath))
        return false;
    if (d->tls)
        d->server = std::make_unique<httplib::SSLServer>(d->tls->serverCertificate(), d->tls->serverKey());
    else
        d->server = std::make_unique<httplib::Server>();
    d->installRoutes();
    d->port = d->settings.port == 0 ? d->server->bind_to_any_port("127.0.0.1")
                                    : (d->server->bind_to_port("127.0.0.1", d->settings.port) ? d->settings.port : -1);
    if (d->port <= 0) {
        d->server.reset();
        return false;
    }
    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
    }
    d->listenEnded = false;
    d->thread = std::thread([this] {
        d->server->listen_after_bind();
        d->listenEnded = true;
    });
    while (!d->server->is_running() && !d->listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void SandboxGateway::stop()
{
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->stopSignal.notify_all();
    d->server->stop();
    AcceptedConnections::shutDown(d->port);
    d->thread.join();
    d->server.reset();
}

bool SandboxGateway::isRunning() const { return d->server && d->server->is_running(); }

int SandboxGateway::port() const { return d->port; }

std::string SandboxGateway::baseUrl() const
{
    return std::string(d->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(d->port);
}

std::string SandboxGateway::caCertificatePem() const { return d->tls ? d->tls->caCertificatePem() : std::string(); }

const GatewayKeyPair& SandboxGateway::keyPair() const { return d->keyPair; }

const MerchantProfile& SandboxGateway::profile() const { return d->profile; }

GatewaySessions& SandboxGateway::sessions() { return d->sessions; }

BankRoad& SandboxGateway::bankRoad() { return *d->bankRoad; }

StoredCards& SandboxGateway::storedCards() { return d->storedCards; }

UpiEndpoints& SandboxGateway::upi() { return *d->upi; }

void SandboxGateway::addRoute(const std::string& method, const std::string& path, Route route)
{
    d->routes.push_back(RouteEntry { method, path, std::move(route) });
}

void SandboxGateway::scriptFault(const std::string& path, Fault fault, int times)
{
    d->faults.add(path, fault, times);
}

void SandboxGateway::clearFaults() { d->faults.clear(); }

std::vector<GatewayRequest> SandboxGateway::receivedRequests() const
{
    std::lock_guard lock(d->mutex);
    return d->received;
}

} // namespace tarnwick::sandbox
