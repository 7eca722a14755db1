/*
 * Does plain integer and `localtime_r` arithmetic on seconds since 1970.
 */
#include "platform/dispatch/Calendar.h"

#include <cmath>
#include <ctime>

namespace tarnwick::platform {

DateComponents Calendar::difference(Date from, Date to)
{
    const auto total = static_cast<long long>(std::trunc(to.timeIntervalSince(from)));
    DateComponents parts;
    // Division and remainder both truncate toward zero, so the parts share one sign: 90061 s gives
    // 1 in every part, -90061 s gives -1.
    parts.day = total / 86400;
    parts.hour = (total % 86400) / 3600;
    parts.minute = (total % 3600) / 60;
    parts.second = total % 60;
    return parts;
}

int Calendar::year(Date date)
{
    // Rounding down keeps moments before 1970 in their own second: -0.5 becomes -1, not 0.
    const auto seconds = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm local {};
    localtime_r(&seconds, &local);
    return local.tm_year + 1900;
}

} // namespace tarnwick::platform
