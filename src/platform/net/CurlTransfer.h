#pragma once

// Internal to the platform's network code: one exchange of the transport on libcurl.
#include "platform/net/CaBundle.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/TrustStore.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::platform {

// One request on the wire, a hop of an exchange that may be redirected. Its reply's body is judged as it
// leaves the socket: past the request's `maxBodyBytes` (or announced as more) the transfer stops there and
// ends as too large, never holding more than its cap and one read. Lives on its lane's thread.
class CurlTransfer {
public:
    using Clock = std::chrono::steady_clock;
    // Hands the exchange's outcome on; called once, on the lane's thread.
    using Report = std::function<void(HttpResponse)>;
    using HeldProbe = std::function<void(std::size_t heldBytes)>;

    // What every transfer of a transport shares: the authorities it trusts, and who is told what a reply
    // holds each time more of it arrives (for tests, as is another maker of the trust's store).
    struct Shared {
        Shared(CaBundle bundle, HeldProbe onHeld, TrustStore::StoreMaker newStore = &X509_STORE_new)
            : trust(std::move(bundle), newStore)
            , onHeld(std::move(onHeld))
        {
        }
        TrustStore trust;
        HeldProbe onHeld;
    };

    // Redirects followed at most, hops after the first.
    static constexpr int maxRedirects = 20;
    // Bytes of a reply's header lines, its interim replies' included, past which it fails: many times what
    // any gateway or image server sends, and within libcurl's own limit, so the cause is told as this.
    static constexpr std::size_t maxHeaderBytes = 64 * 1024;

    CurlTransfer(HttpRequest request, Clock::time_point deadline, int redirectsLeft, std::shared_ptr<const Shared> shared,
        Report report);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* handle() const { return handle_; }

    // Once curl ended the transfer with `code`: the next hop when the reply redirects, or nothing once the
    // outcome has been reported.
    std::unique_ptr<CurlTransfer> finish(CURLcode code);
    // Reports the exchange failed, `why`, when curl could not take the transfer up.
    void fail(const std::string& why);

private:
    static std::size_t takeHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* self);
    static int beforeSending(void* self, char*, char*, int, int);
    static CURLcode trustAuthorities(CURL*, void* context, void* self);

    void configure();
    void configureConnection();
    void configureRequest();
    void configureLimits();
    std::string wholeBody();
    long status() const;
    HttpResponse outcome(CURLcode code);

    HttpRequest request_;
    Clock::time_point deadline_;
    int redirectsLeft_;
    std::shared_ptr<const Shared> shared_;
    Report report_;
    CURL* handle_;
    curl_slist* headers_ = nullptr;
    char error_[CURL_ERROR_SIZE] = {};
    std::vector<std::string> pieces_;
    std::size_t bodySize_ = 0;
    bool tooLarge_ = false;
    std::size_t headerBytes_ = 0;
    bool headerTooLarge_ = false;
    bool headerEnded_ = false;
    int sendings_ = 0;
};

} // namespace tarnwick::platform
