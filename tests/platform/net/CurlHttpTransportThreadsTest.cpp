#include "platform/net/CurlHttpTransport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace tarnwick::platform;

namespace {

// Many header fields keep the main thread a while between taking the request's lane and handing the
// request to it, where an end on another thread would meet it.
HttpRequest crowdedRequest()
{
    HttpRequest request(*Url::parse("http://127.0.0.1:1/"));
    for (int field = 0; field < 2000; ++field)
        request.headers.emplace_back("X-Filler-" + std::to_string(field), "value");
    return request;
}

// Transports made, used and ended on another thread while the main thread takes their requests up, each
// ending at another point of that: none is reached once it is gone, and no completion runs after it ended.
TEST(CurlHttpTransportThreads, AnEndOnAnotherThreadMeetsTheMainThreadTakingARequestUp)
{
    constexpr int rounds = 1000;
    std::atomic<bool> finished = false;
    std::atomic<int> lateCompletions = 0;
    std::thread other([&] {
        for (int round = 0; round < rounds; ++round) {
            auto ended = std::make_shared<std::atomic<bool>>(false);
            {
                CurlHttpTransport transport;
                transport.start(crowdedRequest(), [ended, &lateCompletions](HttpResponse) {
                    if (*ended)
                        ++lateCompletions;
                });
                for (int pause = 0; pause < round % 64 * 16; ++pause)
                    std::this_thread::yield();
            }
            *ended = true;
        }
        finished = true;
    });
    while (!finished)
        QCoreApplication::processEvents();
    other.join();
    QCoreApplication::processEvents();

    EXPECT_EQ(lateCompletions, 0);
}

} // namespace
