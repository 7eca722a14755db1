#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarnwick::platform {

// Named notifications, delivered synchronously to every observer of the name, in the order the
// observers were added. A post may name its sender, and an observer may listen to one sender only. An observer is an object held by shared_ptr: the centre keeps
// it only weakly, never calls it once it is gone and forgets it on its own, so a screen that goes
// away needs no clean-up. The handler may capture the observer's `this` (it runs only while the
// observer is alive, and the centre holds it for the length of the call) but not a shared_ptr to
// it, which would keep it alive for good.
class NotificationCenter {
public:
    using Handler = std::function<void()>;

    // The process-wide centre the screens talk through.
    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Adding the same observer twice for a name makes it hear that name twice. With a `sender`, the
    // observer hears only the posts of that sender (recognised by its ownership, like observers), never
    // those of another sender or of none; without one it hears every post of the name.
    void addObserver(std::weak_ptr<const void> observer, std::string name, Handler handler,
        std::weak_ptr<const void> sender = {});
    // Removes every registration of `observer` for `name`, or for every name. The observer is
    // recognised by its ownership, so any pointer to it will do (a base, weak_from_this()).
    void removeObserver(const std::weak_ptr<const void>& observer, const std::string& name);
    void removeObserver(const std::weak_ptr<const void>& observer);
    // Calls the observers registered for `name` (and for `sender`, or for any sender) when the post
    // starts; one removed by an earlier handler of the same post is not called.
    void post(const std::string& name, const std::weak_ptr<const void>& sender = {});

private:
    struct Registration;
    using Registrations = std::vector<std::shared_ptr<Registration>>;
    template <class Match> void removeWhere(Match match);

    std::mutex mutex_;
    Registrations registrations_;
};

} // namespace tarnwick::platform
