/*
 * Keeps view factories by name and runs the matching one for each request.
 */
#include "platform/ui/Nib.h"

#include "platform/ui/View.h"

#include <map>

namespace tarnwick::platform {

namespace {
std::map<std::string, Nib::ViewFactory>& registry()
{
    static std::map<std::string, Nib::ViewFactory> nibs;
    return nibs;
}
}

void Nib::registerNib(const std::string& name, ViewFactory factory)
{
    // A second registration under the same name replaces the first.
    registry()[name] = std::move(factory);
}

void Nib::unregisterNib(const std::string& name)
{
    registry().erase(name);
}

std::shared_ptr<View> Nib::instantiate(const std::string& name)
{
    const auto found = registry().find(name);
    if (found == registry().end()) {
        return nullptr;
    }
    // Copied so that a factory which unregisters its own name does not destroy itself while
    // running.
    const auto factory = found->second;
    return factory();
}

} // namespace tarnwick::platform
