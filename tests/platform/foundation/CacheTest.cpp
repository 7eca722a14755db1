/*
 * Checks that the cache keeps one value per key and that writes from several threads are all kept.
 * One test takes text keys through storing, replacing and removing; the other lets eight threads
 * fill one cache and reads it back once they have finished.
 */
#include "platform/foundation/Cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using tarnwick::platform::Cache;

namespace {

TEST(CacheTest, StoresReplacesAndRemovesByTextKey)
{
    Cache<std::string, std::shared_ptr<const std::string>> logos;
    logos.setObject(std::make_shared<const std::string>("first"), "hdfc.png");
    logos.setObject(std::make_shared<const std::string>("second"), "hdfc.png");
    logos.setObject(std::make_shared<const std::string>("other"), "");

    // The first star opens the optional that object() returns, the second the shared pointer held
    // as the value.
    EXPECT_EQ(**logos.object("hdfc.png"), "second");
    EXPECT_EQ(**logos.object(""), "other");
    EXPECT_EQ(logos.object("HDFC.png"), std::nullopt);
    EXPECT_EQ(logos.count(), 2u);

    logos.removeObject("hdfc.png");
    EXPECT_EQ(logos.object("hdfc.png"), std::nullopt);
    logos.removeAllObjects();
    EXPECT_EQ(logos.count(), 0u);
}

TEST(CacheTest, FillsSafelyFromManyThreadsAtOnce)
{
    Cache<int, std::string> rows;
    constexpr int threads = 8;
    constexpr int perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&rows, t] {
            for (int i = 0; i < perThread; ++i) {
                // Threads write separate ranges: thread 2 stores rows 1000 to 1499. The lookup of
                // row - 1 mixes reads with the writes and its result is ignored, since row 999
                // belongs to thread 1 and may not be there yet.
                const int row = t * perThread + i;
                rows.setObject(std::to_string(row), row);
                rows.object(row - 1);
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }

    ASSERT_EQ(rows.count(), static_cast<std::size_t>(threads * perThread));
    for (int row = 0; row < threads * perThread; ++row) {
        EXPECT_EQ(rows.object(row), std::to_string(row));
    }
}

} // namespace
