#pragma once

// The process's resident-memory high-water mark, for benchmarks that report what a run held at most.
#include <fstream>
#include <string>

namespace tarnwick::bench {

namespace detail {
    // A "Vm...:" line of /proc/self/status, in MiB.
    inline double statusMiB(const std::string& field)
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(field, 0) == 0)
                return std::stod(line.substr(field.size())) / 1024.0;
        }
        return 0;
    }
}

// The most the process has held resident since it started (or since `resetPeakMemory`), in MiB.
inline double peakMemoryMiB() { return detail::statusMiB("VmHWM:"); }

// What the process holds resident now, in MiB.
inline double residentMemoryMiB() { return detail::statusMiB("VmRSS:"); }

// Starts the high-water mark again from what is resident now.
inline void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

} // namespace tarnwick::bench
