/*
 * Takes the time from the installed dispatcher, so virtual time applies here too.
 */
#include "platform/dispatch/Date.h"

#include "platform/dispatch/Dispatcher.h"

namespace tarnwick::platform {

Date Date::now()
{
    return Date(Dispatcher::current().now());
}

} // namespace tarnwick::platform
