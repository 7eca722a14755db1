#pragma once

// Internal to the platform's network code: a pool of connections with a thread of its own.
#include "platform/net/CurlTransfer.h"

#include <curl/curl.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick::platform {

// A thread of the network's own, driving its own connections (a libcurl multi handle) and cookies, where
// replies are read and judged as their bytes leave the socket however long the main thread is busy.
// Ending, it stops at once, between two reads, and drops the transfers still under way unreported.
class CurlLane {
public:
    CurlLane();
    ~CurlLane();
    CurlLane(const CurlLane&) = delete;
    CurlLane& operator=(const CurlLane&) = delete;

    // Hands `transfer` to the lane's thread. Callable from any thread.
    void add(std::unique_ptr<CurlTransfer> transfer);

private:
    void run();
    void adopt(std::unique_ptr<CurlTransfer> transfer);
    void collectEnded();
    void failAll(CURLMcode code);

    CURLM* multi_;
    // The cookies the lane's servers set, kept in memory as a browser session keeps them; only the lane's
    // thread uses them, so they need no lock.
    CURLSH* cookies_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<CurlTransfer>> arriving_;
    bool ending_ = false;
    // Wakes the lane waiting after its connections failed; otherwise curl's own wake-up does.
    std::condition_variable woken_;
    // Only the lane's thread touches these.
    std::map<CURL*, std::unique_ptr<CurlTransfer>> running_;
    std::thread thread_;
};

} // namespace tarnwick::platform
