/*
 * Opens a private D-Bus connection to the accessibility bus and asks the registry there for focus
 * change events, holding the connection until the listener is destroyed.
 */
#include "ScreenReaderListener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

namespace tarnwick::desktop {

namespace {
    // Qt keeps connections by name for the whole process, so the destructor must close the same
    // name start() opened.
    const QString connectionName = QStringLiteral("tarnwick-screen-reader");
}

ScreenReaderListener::~ScreenReaderListener()
{
    if (connected_)
        QDBusConnection::disconnectFromBus(connectionName);
}

bool ScreenReaderListener::start(const std::string& busAddress, std::string& why)
{
    const auto bus = QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName);
    // Set before the check, since Qt may keep the name registered even when connecting fails, and
    // the destructor must still release it.
    connected_ = true;
    if (!bus.isConnected()) {
        why = "no connection to the accessibility bus: " + bus.lastError().message().toStdString();
        return false;
    }
    auto registration = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    registration << QStringLiteral("object:state-changed:focused") << QStringList() << QString();
    // Blocks until the registry answers; an error or a timeout comes back as a message of another
    // type than ReplyMessage.
    const auto reply = bus.call(registration);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        why = "the accessibility registry took no listener: " + reply.errorMessage().toStdString();
        return false;
    }
    return true;
}

} // namespace tarnwick::desktop
