#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace tarnwick::platform {

struct NotificationCenter::Registration {
    std::weak_ptr<const void> observer;
    std::string name;
    Handler handler;
    std::weak_ptr<const void> sender;
    std::atomic<bool> active { true };
};

namespace {
bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b)
{
    // Compared by control block, so a pointer to any base of the observer finds it.
    return !a.owner_before(b) && !b.owner_before(a);
}

// An empty pointer names no sender; one whose sender is gone still names that sender.
bool namesSender(const std::weak_ptr<const void>& sender) { return !sameOwner(sender, {}); }
} // namespace

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(
    std::weak_ptr<const void> observer, std::string name, Handler handler, std::weak_ptr<const void> sender)
{
    auto registration = std::make_shared<Registration>();
    registration->observer = std::move(observer);
    registration->name = std::move(name);
    registration->handler = std::move(handler);
    registration->sender = std::move(sender);
    // Observers that are gone go first: a name that is never posted would otherwise keep one registration,
    // and the memory of its observer, for every screen that ever listened.
    removeWhere([](const Registration&) { return false; });
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(registration));
}

template <class Match> void NotificationCenter::removeWhere(Match match)
{
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const std::shared_ptr<Registration>& registration) {
        const bool remove = registration->observer.expired() || match(*registration);
        if (remove) {
            registration->active = false;
        }
        return remove;
    });
}

void NotificationCenter::removeObserver(const std::weak_ptr<const void>& observer, const std::string& name)
{
    removeWhere([&](const Registration& r) { return r.name == name && sameOwner(r.observer, observer); });
}

void NotificationCenter::removeObserver(const std::weak_ptr<const void>& observer)
{
    removeWhere([&](const Registration& r) { return sameOwner(r.observer, observer); });
}

void NotificationCenter::post(const std::string& name, const std::weak_ptr<const void>& sender)
{
    removeWhere([](const Registration&) { return false; }); // drops observers that are gone
    Registrations listeners;
    {
        std::lock_guard lock(mutex_);
        std::copy_if(registrations_.begin(), registrations_.end(), std::back_inserter(listeners),
            [&](const std::shared_ptr<Registration>& r) {
                return r->name == name && (!namesSender(r->sender) || sameOwner(r->sender, sender));
            });
    }
    // Handlers run without the lock: they may add or remove observers, or post again.
    for (const auto& registration : listeners) {
        const auto observer = registration->observer.lock();
        if (observer && registration->active) {
            registration->handler();
        }
    }
}

} // namespace tarnwick::platform
