#include "platform/ui/KeyRepeat.h"

#include <QKeyEvent>
#include <unordered_map>

namespace tarnwick::platform {

namespace {
    // When each key was last let go, by the display's clock; a key event made in code carries no time (0).
    std::unordered_map<int, quint64>& lastReleases()
    {
        static std::unordered_map<int, quint64> times;
        return times;
    }
}

void KeyRepeat::released(const QKeyEvent& release)
{
    if (release.timestamp() != 0)
        lastReleases()[release.key()] = release.timestamp();
}

bool KeyRepeat::isRepeat(const QKeyEvent& press)
{
    if (press.isAutoRepeat())
        return true;
    const auto found = lastReleases().find(press.key());
    return press.timestamp() != 0 && found != lastReleases().end() && found->second == press.timestamp();
}

} // namespace tarnwick::platform
