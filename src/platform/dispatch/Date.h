#pragma once

#include <compare>

namespace tarnwick::platform {

// A moment in time as seconds since 1970-01-01 UTC, read from the current dispatcher's clock.
class Date {
public:
    Date() = default;
    explicit Date(double timeIntervalSince1970)
        : seconds_(timeIntervalSince1970)
    {
    }

    static Date now();

    double timeIntervalSince1970() const { return seconds_; }
    double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

} // namespace tarnwick::platform
