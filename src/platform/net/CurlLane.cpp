#include "platform/net/CurlLane.h"

#include <string>
#include <utility>

namespace tarnwick::platform {

namespace {
    // As many connections to one server as a browser opens; more requests to it wait for one of them.
    constexpr long connectionsPerHost = 6;

    // Readies libcurl (and its TLS library) once per process, before the first lane uses it. What that
    // sets up is the process's until it ends.
    void readyCurl()
    {
        static const CURLcode ready = curl_global_init(CURL_GLOBAL_DEFAULT);
        (void)ready;
    }
}

CurlLane::CurlLane()
    : multi_((readyCurl(), curl_multi_init()))
    , cookies_(curl_share_init())
{
    curl_share_setopt(cookies_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, connectionsPerHost);
    thread_ = std::thread([this] { run(); });
}

CurlLane::~CurlLane()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    woken_.notify_one();
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_share_cleanup(cookies_);
}

void CurlLane::add(std::unique_ptr<CurlTransfer> transfer)
{
    {
        std::lock_guard lock(mutex_);
        arriving_.push_back(std::move(transfer));
    }
    woken_.notify_one();
    curl_multi_wakeup(multi_);
}

void CurlLane::run()
{
    for (;;) {
        std::vector<std::unique_ptr<CurlTransfer>> arrived;
        {
            std::lock_guard lock(mutex_);
            if (ending_)
                break;
            arrived.swap(arriving_);
        }
        for (auto& transfer : arrived)
            adopt(std::move(transfer));
        int active = 0;
        CURLMcode code = curl_multi_perform(multi_, &active);
        collectEnded();
        // Until the next socket event or timer, or a wake-up for a new transfer or the end.
        if (code == CURLM_OK)
            code = curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        if (code != CURLM_OK)
            failAll(code);
    }
    for (const auto& [handle, transfer] : running_)
        curl_multi_remove_handle(multi_, handle);
    running_.clear();
}

void CurlLane::adopt(std::unique_ptr<CurlTransfer> transfer)
{
    CURL* handle = transfer->handle();
    curl_easy_setopt(handle, CURLOPT_SHARE, cookies_);
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    const CURLMcode added = handle != nullptr ? curl_multi_add_handle(multi_, handle) : CURLM_OUT_OF_MEMORY;
    if (added != CURLM_OK) {
        transfer->fail(std::string("The request could not be started: ") + curl_multi_strerror(added));
        return;
    }
    running_.emplace(handle, std::move(transfer));
}

// The lane's connections can no longer be driven: what they carry fails now rather than never, and the
// lane waits for the next transfer or its end instead of trying again at once.
void CurlLane::failAll(CURLMcode code)
{
    for (auto& [handle, transfer] : std::exchange(running_, {})) {
        curl_multi_remove_handle(multi_, handle);
        transfer->fail(std::string("The connection to the server failed: ") + curl_multi_strerror(code));
    }
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [this] { return ending_ || !arriving_.empty(); });
}

void CurlLane::collectEnded()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(multi_, handle);
        const auto found = running_.find(handle);
        auto ended = std::move(found->second);
        running_.erase(found);
        if (auto next = ended->finish(code))
            adopt(std::move(next));
    }
}

} // namespace tarnwick::platform
