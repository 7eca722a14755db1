#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

using tarnwick::platform::NotificationCenter;

namespace {

// An observer as a screen would be: shared, and its handler captures its own `this`.
struct Listener {
    std::string label;
    std::vector<std::string>* log;
    void heard() { log->push_back(label); }
};

// Allocates through the heap and counts the blocks it has handed out and not yet taken back.
template <class T> struct CountingAllocator {
    using value_type = T;
    explicit CountingAllocator(int* live)
        : live(live)
    {
    }
    template <class U>
    CountingAllocator(const CountingAllocator<U>& other) // NOLINT: converting, as allocators do
        : live(other.live)
    {
    }
    T* allocate(std::size_t count)
    {
        ++*live;
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count)
    {
        --*live;
        std::allocator<T>().deallocate(block, count);
    }
    template <class U> bool operator==(const CountingAllocator<U>& other) const { return live == other.live; }
    int* live;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    std::shared_ptr<Listener> listen(const std::string& label, const std::string& name)
    {
        auto listener = std::make_shared<Listener>(Listener { label, &log });
        center.addObserver(listener, name, [raw = listener.get()] { raw->heard(); });
        return listener;
    }

    NotificationCenter center;
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, DeliversSynchronouslyToObserversOfTheNameInOrderOfAdding)
{
    auto b = listen("b", "SessionExpiry");
    auto other = listen("other", "SomethingElse");
    auto a = listen("a", "SessionExpiry");
    auto c = listen("c", "SessionExpiry");

    center.post("SessionExpiry");

    EXPECT_EQ(log, (std::vector<std::string> { "b", "a", "c" }));
}

TEST_F(NotificationCenterTest, AnObserverAddedTwiceHearsTwice)
{
    auto a = listen("a", "N");
    center.addObserver(a, "N", [raw = a.get()] { raw->heard(); });

    center.post("N");

    EXPECT_EQ(log, (std::vector<std::string> { "a", "a" }));
}

TEST_F(NotificationCenterTest, RemovingByNameKeepsTheObserverForOtherNames)
{
    auto a = listen("a", "N");
    center.addObserver(a, "M", [raw = a.get()] { raw->heard(); });
    auto b = listen("b", "N");

    center.removeObserver(a, "N");
    center.post("N");
    center.post("M");

    EXPECT_EQ(log, (std::vector<std::string> { "b", "a" }));
}

TEST_F(NotificationCenterTest, RemovingWithoutNameRemovesEveryRegistration)
{
    auto a = listen("a", "N");
    center.addObserver(a, "M", [raw = a.get()] { raw->heard(); });

    center.removeObserver(a);
    center.post("N");
    center.post("M");

    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, AnObserverThatIsGoneIsNeverCalled)
{
    auto a = listen("a", "N");
    auto b = listen("b", "N");

    a.reset(); // its handler would touch freed memory if it ran
    center.post("N");

    EXPECT_EQ(log, (std::vector<std::string> { "b" }));
}

TEST_F(NotificationCenterTest, AnObserverIsFoundThroughAnyOfItsBases)
{
    struct Base {
        virtual ~Base() = default;
        int padding = 0;
    };
    struct Screen : Base, std::enable_shared_from_this<Screen> { };
    auto screen = std::make_shared<Screen>();
    int calls = 0;
    center.addObserver(std::static_pointer_cast<Base>(screen), "N", [&] { ++calls; });

    center.removeObserver(screen->weak_from_this(), "N");
    center.post("N");

    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, AnObserverOfOneSenderHearsOnlyThatSender)
{
    auto mine = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    auto any = listen("any", "N");
    auto own = std::make_shared<Listener>(Listener { "own", &log });
    center.addObserver(own, "N", [raw = own.get()] { raw->heard(); }, mine);

    center.post("N", mine);
    center.post("N", other);
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string> { "any", "own", "any", "any" }));

    // A sender that is gone keeps its identity: a new object, even at the same address, is another sender.
    std::weak_ptr<const void> gone = mine;
    mine.reset();
    log.clear();
    center.post("N", gone);
    center.post("N", std::make_shared<int>(3));
    EXPECT_EQ(log, (std::vector<std::string> { "any", "own", "any" }));
}

TEST_F(NotificationCenterTest, HandlersMayChangeTheRegistrationsDuringAPost)
{
    // The first handler removes itself and the third observer and adds a fourth, as the root
    // screen does when it stops observing from inside its handler.
    auto first = std::make_shared<Listener>(Listener { "first", &log });
    std::shared_ptr<Listener> third;
    std::shared_ptr<Listener> fourth;
    center.addObserver(first, "N", [&, raw = first.get()] {
        raw->heard();
        center.removeObserver(first, "N");
        center.removeObserver(third, "N");
        fourth = listen("fourth", "N");
    });
    auto second = listen("second", "N");
    third = listen("third", "N");

    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string> { "first", "second" }));

    log.clear();
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string> { "second", "fourth" }));
}

// Screens come and go for a name that is never posted: the memory of those gone is given back.
TEST_F(NotificationCenterTest, ObserversThatAreGoneAreLetGoWithoutAPost)
{
    int liveBlocks = 0;
    for (int screen = 0; screen < 3; ++screen) {
        auto observer = std::allocate_shared<Listener>(CountingAllocator<Listener>(&liveBlocks), Listener { "s", &log });
        center.addObserver(observer, "SessionExpiry", [raw = observer.get()] { raw->heard(); }, observer);
    }
    auto last = listen("last", "SessionExpiry");
    EXPECT_EQ(liveBlocks, 0);
}

} // namespace
