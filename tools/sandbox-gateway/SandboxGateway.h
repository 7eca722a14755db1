#pragma once

#include "BankRoad.h"
#include "UpiEndpoints.h"
#include "Fault.h"
#include "GatewayExchange.h"
#include "GatewayKeyPair.h"
#include "GatewaySessions.h"
#include "MerchantProfile.h"
#include "SandboxSettings.h"
#include "StoredCards.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::sandbox {

// A local stand-in for the payment gateway on 127.0.0.1, for development, demos and end-to-end
// tests. Endpoints are entries of a routing table; tests script faults per path and read back
// what was posted (kept in memory only, never printed).
class SandboxGateway {
public:
    using Route = std::function<GatewayReply(const GatewayRequest&)>;

    static constexpr const char* sessionStartPath = "/webservice/initiateLink";
    static constexpr const char* cancelPath = "/webservice/retryCancelled";

    explicit SandboxGateway(SandboxSettings settings = {});
    ~SandboxGateway();
    SandboxGateway(const SandboxGateway&) = delete;
    SandboxGateway& operator=(const SandboxGateway&) = delete;

    // Binds and starts serving on another thread; false when the port cannot be bound or the CA
    // file cannot be written. Routes must be added before.
    bool start();
    void stop();
    bool isRunning() const;

    int port() const;
    // "https://127.0.0.1:<port>" or "http://...", no trailing slash.
    std::string baseUrl() const;
    // PEM of the generated CA; empty for plain HTTP.
    std::string caCertificatePem() const;

    const GatewayKeyPair& keyPair() const;
    const MerchantProfile& profile() const;
    GatewaySessions& sessions();
    // The bank form's road to the completion page; tests script the bank's decision here.
    BankRoad& bankRoad();
    // The customers' stored cards, removals included.
    StoredCards& storedCards();
    UpiEndpoints& upi();

    void addRoute(const std::string& method, const std::string& path, Route route);

    // The next `times` requests to `path` meet `fault` instead of (or, for a delay, before) the route.
    void scriptFault(const std::string& path, Fault fault, int times = 1);
    void clearFaults();

    // Every request the routes answered or a fault met, in order of arrival.
    std::vector<GatewayRequest> receivedRequests() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::sandbox
