#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick::platform {

// Actions by name for a sender's events, delivered in the order attached. A target is held weakly and
// its actions are skipped once it is gone; the same target and action name attached again count once.
template <class Sender> class TargetActionList {
public:
    using Handler = std::function<void(Sender&)>;

    void add(std::weak_ptr<const void> target, bool hasTarget, std::string action, unsigned events, Handler handler)
    {
        const void* key = hasTarget ? target.lock().get() : nullptr;
        for (auto& entry : entries_) {
            if (entry.key == key && entry.action == action) {
                entry.events |= events;
                return;
            }
        }
        entries_.push_back(Entry { std::move(target), key, hasTarget, std::move(action), events, std::move(handler) });
    }

    void remove(const void* key, const std::string& action, unsigned events)
    {
        for (auto& entry : entries_) {
            if (entry.key == key && (action.empty() || entry.action == action))
                entry.events &= ~events;
        }
        std::erase_if(entries_, [](const Entry& entry) { return entry.events == 0; });
    }

    void send(Sender& sender, unsigned event) const
    {
        const auto entries = entries_;
        for (const auto& entry : entries) {
            if ((entry.events & event) == 0)
                continue;
            const auto alive = entry.target.lock();
            if (entry.hasTarget && !alive)
                continue;
            entry.handler(sender);
        }
    }

    // The names of the actions of `key` (nullptr: those attached without a target) for `event`, in order.
    std::vector<std::string> actions(const void* key, unsigned event) const
    {
        std::vector<std::string> names;
        for (const auto& entry : entries_) {
            if (entry.key == key && (entry.events & event) != 0)
                names.push_back(entry.action);
        }
        return names;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> target;
        const void* key;
        bool hasTarget;
        std::string action;
        unsigned events;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

// Calls an action method with the sender when it takes one (by reference or pointer), or without.
template <class Sender, class T, class Method> void invokeAction(T* target, Method method, Sender& sender)
{
    if constexpr (std::is_invocable_v<Method, T*, Sender&>)
        std::invoke(method, target, sender);
    else if constexpr (std::is_invocable_v<Method, T*, Sender*>)
        std::invoke(method, target, &sender);
    else
        std::invoke(method, target);
}

} // namespace tarnwick::platform
