/*
 * Keeps a queue of scripted faults per request path, and hands each one out once, under a mutex
 * shared by scripting and serving.
 */
#include "FaultScript.h"

namespace tarnwick::sandbox {

// A `times` of zero or less adds no fault but can leave an empty queue, which `take` treats like
// an unknown path.
void FaultScript::add(const std::string& path, Fault fault, int times)
{
    std::lock_guard lock(mutex_);
    auto& queue = pending_[path];
    for (int i = 0; i < times; ++i)
        queue.push_back(fault);
}

std::optional<Fault> FaultScript::take(const std::string& path)
{
    std::lock_guard lock(mutex_);
    const auto found = pending_.find(path);
    if (found == pending_.end() || found->second.empty())
        return std::nullopt;
    Fault fault = found->second.front();
    found->second.pop_front();
    return fault;
}

void FaultScript::clear()
{
    std::lock_guard lock(mutex_);
    pending_.clear();
}

} // namespace tarnwick::sandbox
