#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>

namespace tarnwick::platform {

// An in-memory key-to-value cache (logos by name, coupon images by row). Unbounded: entries stay
// until removed or the cache goes. Safe to fill from a background queue while the main queue reads.
template <class Key, class Value> class Cache {
public:
    std::optional<Value> object(const Key& key) const
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // Replaces any value already stored under `key`.
    void setObject(Value value, const Key& key)
    {
        std::lock_guard lock(mutex_);
        entries_.insert_or_assign(key, std::move(value));
    }

    void removeObject(const Key& key)
    {
        std::lock_guard lock(mutex_);
        entries_.erase(key);
    }

    void removeAllObjects()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

    std::size_t count() const
    {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    mutable std::mutex mutex_;
    std::map<Key, Value> entries_;
};

} // namespace tarnwick::platform
