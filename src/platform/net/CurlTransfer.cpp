#include "platform/net/CurlTransfer.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <variant>

namespace tarnwick::platform {

namespace {

    // Milliseconds of a time limit, the default one for a limit that is not above 0.
    long milliseconds(double seconds, double defaultSeconds)
    {
        const double limit = seconds > 0 ? seconds : defaultSeconds;
        return static_cast<long>(std::min(std::ceil(limit * 1000.0), static_cast<double>(LONG_MAX)));
    }

    // Where an answer leads: nowhere (it is the outcome), to the next request, or to a refusal.
    using Hop = std::variant<std::monostate, HttpRequest, HttpResponse>;

    // The hop a redirecting answer asks for, followed as browsers do: 303, and 301 or 302 after a POST,
    // go on as a GET without the body; 307 and 308 repeat the method and the body. A redirect never
    // leaves https, and a body goes on in the clear only to a loopback host, the rule the first address
    // of a form is held to.
    Hop redirection(long status, const char* location, const HttpRequest& sent, int redirectsLeft)
    {
        if ((status < 301 || status > 303) && status != 307 && status != 308)
            return {};
        if (location == nullptr || *location == '\0')
            return {};
        if (redirectsLeft <= 0)
            return HttpResponse::failure("Too many redirects");
        const auto target = Url::parse(location);
        if (!target || !target->isHttp())
            return HttpResponse::unsupportedUrl();
        if (sent.url.scheme() == "https" && target->scheme() != "https")
            return HttpResponse::failure("A redirect from https to " + target->scheme() + " was refused");
        const bool asGet = status == 303 || (status != 307 && status != 308 && sent.method == "POST");
        if (!asGet && !sent.body.empty() && !target->carriesFormDataSafely())
            return HttpResponse::failure(
                "Refused to send form data in the clear: a redirect to " + target->host() + " must use https.");
        HttpRequest next(*target, asGet && sent.method != "HEAD" ? "GET" : sent.method);
        next.headers = sent.headers;
        next.timeoutSeconds = sent.timeoutSeconds;
        next.maxBodyBytes = sent.maxBodyBytes;
        next.lane = sent.lane;
        if (asGet) {
            std::erase_if(next.headers, [](const auto& header) { return strcasecmp(header.first.c_str(), "Content-Type") == 0; });
        } else {
            next.body = sent.body;
        }
        return next;
    }

    // The failures where the peer ended the connection before the whole reply came.
    bool isClosedEarly(CURLcode code)
    {
        return code == CURLE_GOT_NOTHING || code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR;
    }

    // libcurl fails a chunk it cannot read as it fails a broken connection; only its text tells them apart.
    bool isMalformedChunk(CURLcode code, std::string_view error)
    {
        return code == CURLE_RECV_ERROR && error.ends_with("in chunked-encoding");
    }

} // namespace

CurlTransfer::CurlTransfer(
    HttpRequest request, Clock::time_point deadline, int redirectsLeft, std::shared_ptr<const Shared> shared, Report report)
    : request_(std::move(request))
    , deadline_(deadline)
    , redirectsLeft_(redirectsLeft)
    , shared_(std::move(shared))
    , report_(std::move(report))
    , handle_(curl_easy_init())
{
    configure();
}

CurlTransfer::~CurlTransfer()
{
    curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
}

void CurlTransfer::configure()
{
    configureConnection();
    configureRequest();
    configureLimits();
}

void CurlTransfer::configureConnection()
{
    curl_easy_setopt(handle_, CURLOPT_URL, request_.url.text().c_str());
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, error_);
    // Straight to the server, whatever the environment names as a proxy.
    curl_easy_setopt(handle_, CURLOPT_PROXY, "");
    // Peers and host names are always verified; there is no way to relax that.
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Older protocols are refused whatever OpenSSL's configuration allows.
    curl_easy_setopt(handle_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // Each connection trusts the transport's store, loaded once; libcurl would read the system's CA file
    // again for every connection, as it keeps none when a CA directory is set too.
    curl_easy_setopt(handle_, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
    curl_easy_setopt(handle_, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    curl_easy_setopt(handle_, CURLOPT_SSL_CTX_FUNCTION, &CurlTransfer::trustAuthorities);
    curl_easy_setopt(handle_, CURLOPT_SSL_CTX_DATA, this);
}

void CurlTransfer::configureRequest()
{
    for (const auto& [field, value] : request_.headers)
        headers_ = curl_slist_append(headers_, (field + (value.empty() ? ";" : ": " + value)).c_str());
    // The body goes with the request, never after a wait for the server's leave.
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    if (request_.method == "HEAD") {
        curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
    } else if (request_.method != "GET" || !request_.body.empty()) {
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, request_.body.data());
        if (request_.method != "POST")
            curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
    }
    curl_easy_setopt(handle_, CURLOPT_PREREQFUNCTION, &CurlTransfer::beforeSending);
    curl_easy_setopt(handle_, CURLOPT_PREREQDATA, this);
    // Compressed replies are welcome; the cap holds for what they inflate to.
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &CurlTransfer::takeHeader);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlTransfer::takeBody);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
}

void CurlTransfer::configureLimits()
{
    // The cap: an announced length past it is refused with the headers, a body as it passes it (`takeBody`).
    curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBodyBytes));
    // The deadline holds from the exchange's start through every redirect; the no-progress limit per hop.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(left, 1)));
    const long stalled = milliseconds(request_.timeoutSeconds, HttpRequest::defaultTimeoutSeconds);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, stalled);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, std::max(1L, (stalled + 999) / 1000));
    // A name lookup still under way when the transfer ends (its deadline, or the lane's end) is left to
    // finish on its own thread: waited for, a silent name server would hold the deadline, the quit and
    // every transfer of the lane for as long as the resolver keeps trying.
    curl_easy_setopt(handle_, CURLOPT_QUICK_EXIT, 1L);
}

// Header lines are counted as they come, interim (1xx) replies' included, and refused past their cap.
std::size_t CurlTransfer::takeHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t arrived = size * count;
    transfer.headerBytes_ += arrived;
    if (transfer.headerBytes_ > maxHeaderBytes) {
        transfer.headerTooLarge_ = true;
        return 0;
    }
    // A blank line ends a reply's header; the next line, if any, starts another (after an interim reply).
    transfer.headerEnded_ = std::string_view(data, arrived).find_first_not_of("\r\n") == std::string_view::npos;
    return arrived;
}

std::size_t CurlTransfer::takeBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t arrived = size * count;
    const std::size_t held = transfer.bodySize_ + arrived;
    if (transfer.shared_->onHeld)
        transfer.shared_->onHeld(held);
    // What would pass the cap is refused before it is taken, so the body never grows past it.
    if (held > transfer.request_.maxBodyBytes) {
        transfer.tooLarge_ = true;
        transfer.pieces_ = {};
        return 0;
    }
    transfer.pieces_.emplace_back(data, arrived);
    transfer.bodySize_ = held;
    return arrived;
}

// The body is kept as it arrived and joined once whole: grown in one piece, each growth would hold it
// twice while copying it, up to three times the cap for a reply refused at it.
std::string CurlTransfer::wholeBody()
{
    std::string body;
    body.reserve(bodySize_);
    for (const auto& piece : pieces_)
        body += piece;
    pieces_ = {};
    return body;
}

// libcurl sends a request again by itself, whatever its method, when a connection it reused closes before
// a byte of reply. No request goes out twice: the second sending ends the transfer instead.
int CurlTransfer::beforeSending(void* self, char*, char*, int, int)
{
    auto& transfer = *static_cast<CurlTransfer*>(self);
    return ++transfer.sendings_ == 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

// libcurl reads no CA file of its own (see `configureConnection`), so its code for one it cannot read is
// left to the transport's store alone.
CURLcode CurlTransfer::trustAuthorities(CURL*, void* context, void* self)
{
    const bool loaded = static_cast<CurlTransfer*>(self)->shared_->trust.trustIn(*static_cast<SSL_CTX*>(context));
    return loaded ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

std::unique_ptr<CurlTransfer> CurlTransfer::finish(CURLcode code)
{
    if (code == CURLE_OK) {
        char* location = nullptr; // resolved against the request's address
        curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &location);
        auto next = redirection(status(), location, request_, redirectsLeft_);
        if (auto* redirected = std::get_if<HttpRequest>(&next))
            return std::make_unique<CurlTransfer>(std::move(*redirected), deadline_, redirectsLeft_ - 1, shared_, std::move(report_));
        if (auto* refused = std::get_if<HttpResponse>(&next)) {
            report_(std::move(*refused));
            return nullptr;
        }
    }
    report_(outcome(code));
    return nullptr;
}

void CurlTransfer::fail(const std::string& why) { report_(HttpResponse::failure(why)); }

long CurlTransfer::status() const
{
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

HttpResponse CurlTransfer::outcome(CURLcode code)
{
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
        return HttpResponse::tooLarge(request_.maxBodyBytes);
    // Whatever came of the reply before, its body is cut short.
    if (code == CURLE_OPERATION_TIMEDOUT)
        return HttpResponse::timedOut();
    if (code == CURLE_OK)
        return HttpResponse::answer(static_cast<int>(status()), wholeBody());
    if (code == CURLE_SSL_CACERT_BADFILE)
        return HttpResponse::failure("The trusted certificate authorities could not be loaded.");
    // libcurl reports a header line past its own limit (100 KiB) as out of memory.
    if (headerTooLarge_ || (code == CURLE_OUT_OF_MEMORY && !headerEnded_))
        return HttpResponse::failure("The reply's header is too large.");
    if (isMalformedChunk(code, error_))
        return HttpResponse::failure("The reply's chunked body is malformed.");
    if (code == CURLE_BAD_CONTENT_ENCODING)
        return HttpResponse::failure("The reply's compressed body could not be inflated: it is corrupt.");
    if (isClosedEarly(code) || sendings_ > 1)
        return HttpResponse::failure("Connection closed before a complete reply");
    return HttpResponse::failure(*error_ != '\0' ? error_ : curl_easy_strerror(code));
}

} // namespace tarnwick::platform
