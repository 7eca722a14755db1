#pragma once

// Holds back a window's close requests (internal to the platform layer): a close event goes on to the
// window's widget only when the window says that it may close.
#include <QObject>

#include <functional>

namespace tarnwick::platform {

class WindowCloseFilter final : public QObject {
public:
    explicit WindowCloseFilter(std::function<bool()> mayClose);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> mayClose_;
};

} // namespace tarnwick::platform
