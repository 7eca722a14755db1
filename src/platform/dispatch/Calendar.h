#pragma once

#include "platform/dispatch/Date.h"

namespace tarnwick::platform {

struct DateComponents {
    long long day = 0;
    long long hour = 0;
    long long minute = 0;
    long long second = 0;
};

// The Gregorian calendar in the local time zone.
class Calendar {
public:
    // The time from `from` to `to` split into whole days, hours, minutes and seconds; every
    // component carries the sign of the difference (partial seconds are dropped).
    static DateComponents difference(Date from, Date to);
    // The year of `date` (by default now) in the local time zone.
    static int year(Date date = Date::now());
};

} // namespace tarnwick::platform
