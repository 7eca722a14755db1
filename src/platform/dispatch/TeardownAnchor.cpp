#include "platform/dispatch/TeardownAnchor.h"

#include <QCoreApplication>
#include <QObject>

#include <mutex>
#include <utility>

namespace tarnwick::platform {

namespace {
    std::mutex& guard()
    {
        static std::mutex mutex;
        return mutex;
    }

    QObject*& anchor()
    {
        static QObject* object = nullptr;
        return object;
    }

    void dropAnchor()
    {
        QObject* gone = nullptr;
        {
            const std::lock_guard lock(guard());
            gone = std::exchange(anchor(), nullptr);
        }
        // Its queued tasks are destroyed with it, here, on the main thread.
        delete gone;
    }

    // Called with the guard held, so that a post from another thread never meets a half-deleted anchor.
    QObject* anchorLocked()
    {
        auto* application = QCoreApplication::instance();
        if (anchor() == nullptr && application != nullptr && !QCoreApplication::closingDown()) {
            // Made on whichever thread asks first, then handed to the main thread, where it lives and goes.
            anchor() = new QObject;
            anchor()->moveToThread(application->thread());
            qAddPostRoutine(dropAnchor);
        }
        return anchor();
    }
} // namespace

QObject* TeardownAnchor::object()
{
    const std::lock_guard lock(guard());
    return anchorLocked();
}

void TeardownAnchor::post(std::function<void()> task)
{
    const std::lock_guard lock(guard());
    if (auto* receiver = anchorLocked())
        QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
}

} // namespace tarnwick::platform
