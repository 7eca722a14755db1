#pragma once

#include "platform/net/HttpResponse.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <map>

namespace tarnwick::platform {

// A thread of the network's own, with an event loop, where replies are read as their bytes arrive however
// long the main thread is busy. This object lives on the main thread and is made there. What the work
// reports comes back to the main thread, where the completions waiting for it are kept: when this object
// ends first (with its owner, or with the application when it hangs from the teardown anchor) it ends the
// work still under way on its thread, stops the thread, and drops those completions there, unrun.
class NetworkThread final : public QObject {
public:
    using Done = std::function<void(HttpResponse)>;
    // Hands the outcome back; callable once, from any thread.
    using Report = std::function<void(HttpResponse)>;
    // Runs on the network thread. `context` lives there: the objects the work makes hang from it (or from
    // its children), so that they end on that thread with it.
    using Work = std::function<void(QObject& context, Report report)>;

    explicit NetworkThread(QObject* parent = nullptr);
    ~NetworkThread() override;
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Starts `work` on the network thread; `done` runs on the main thread with what it reports. Call on
    // the main thread.
    void run(Done done, Work work);

private:
    void finish(quint64 id, HttpResponse response);

    QThread thread_;
    QObject* context_;
    std::map<quint64, Done> waiting_;
    quint64 next_ = 0;
};

} // namespace tarnwick::platform
