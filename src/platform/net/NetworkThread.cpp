#include "platform/net/NetworkThread.h"

namespace tarnwick::platform {

NetworkThread::NetworkThread(QObject* parent)
    : QObject(parent)
    , context_(new QObject)
{
    thread_.setObjectName("tarnwick network");
    context_->moveToThread(&thread_);
    // The work's objects end on their own thread, as it stops.
    connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
}

NetworkThread::~NetworkThread()
{
    thread_.quit();
    thread_.wait();
    // What the thread reported meanwhile is discarded with this object's queued events.
    waiting_.clear();
}

void NetworkThread::run(Done done, Work work)
{
    const quint64 id = next_++;
    waiting_.emplace(id, std::move(done));
    // The thread is joined before this object's queued events go, so `this` outlives every report.
    Report report = [this, id](HttpResponse response) {
        QMetaObject::invokeMethod(
            this, [this, id, response = std::move(response)]() mutable { finish(id, std::move(response)); },
            Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        context_, [context = context_, work = std::move(work), report = std::move(report)] { work(*context, report); },
        Qt::QueuedConnection);
}

void NetworkThread::finish(quint64 id, HttpResponse response)
{
    const auto found = waiting_.find(id);
    if (found == waiting_.end())
        return;
    const Done done = std::move(found->second);
    waiting_.erase(found);
    done(std::move(response));
}

} // namespace tarnwick::platform
