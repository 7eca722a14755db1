#include "platform/testing/AccessibilityEvents.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace tarnwick::platform::testing {

namespace {
    AccessibilityEvents*& listening()
    {
        static AccessibilityEvents* events = nullptr;
        return events;
    }
}

// Qt hands every accessibility event to the bridges it loaded, whether or not a reader is active.
class RecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override { }

    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        AccessibilityEvents* events = listening();
        QAccessibleInterface* face = events ? event->accessibleInterface() : nullptr;
        if (!face)
            return;
        QAccessible::State changed;
        if (event->type() == QAccessible::StateChanged)
            changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        events->heard_.push_back({ event->type(), face->role(), face->text(QAccessible::Name).toStdString(), changed });
    }
};

} // namespace tarnwick::platform::testing

// A plugin built into the test programs, so that Qt loads the bridge as it would a screen reader's.
class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QAccessibleBridgeFactoryInterface" FILE "AccessibilityEvents.json")

public:
    QAccessibleBridge* create(const QString&) override
    {
        // Qt deletes its bridges only in an accessibility clean-up that a test program need not reach; the
        // one made here stays reachable until the program ends.
        static QAccessibleBridge* made = nullptr;
        made = new tarnwick::platform::testing::RecordingBridge;
        return made;
    }
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

namespace tarnwick::platform::testing {

AccessibilityEvents::AccessibilityEvents() { listening() = this; }

AccessibilityEvents::~AccessibilityEvents() { listening() = nullptr; }

std::vector<std::string> AccessibilityEvents::alerts() const
{
    std::vector<std::string> words;
    for (const auto& event : heard_) {
        if (event.type == QAccessible::Alert)
            words.push_back(event.name);
    }
    return words;
}

std::vector<std::string> AccessibilityEvents::named(QAccessible::Event type, QAccessible::Role role) const
{
    std::vector<std::string> names;
    for (const auto& event : heard_) {
        if (event.type == type && event.role == role)
            names.push_back(event.name);
    }
    return names;
}

std::vector<std::string> AccessibilityEvents::selectionChanges() const
{
    return stateChanges([](const QAccessible::State& changed) { return bool(changed.selected); });
}

std::vector<std::string> AccessibilityEvents::checkChanges() const
{
    return stateChanges([](const QAccessible::State& changed) { return bool(changed.checked); });
}

std::vector<std::string> AccessibilityEvents::stateChanges(bool (*told)(const QAccessible::State&)) const
{
    std::vector<std::string> names;
    for (const auto& event : heard_) {
        if (event.type == QAccessible::StateChanged && told(event.changed))
            names.push_back(event.name);
    }
    return names;
}

} // namespace tarnwick::platform::testing

#include "AccessibilityEvents.moc"
