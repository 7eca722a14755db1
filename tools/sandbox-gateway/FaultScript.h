#pragma once

#include "Fault.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::sandbox {

// Faults waiting for the next requests of each path, taken in the order they were scripted.
class FaultScript {
public:
    void add(const std::string& path, Fault fault, int times = 1);
    std::optional<Fault> take(const std::string& path);
    void clear();

private:
    std::mutex mutex_;
    std::map<std::string, std::deque<Fault>> pending_;
};

} // namespace tarnwick::sandbox
