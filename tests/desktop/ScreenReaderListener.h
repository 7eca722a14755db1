#pragma once

#include <string>

namespace tarnwick::desktop {

// A screen reader's client on the accessibility bus, listening from the start: it registers for focus
// changes, and from then on Qt's bridge sends each key to the bus first and hands the application a copy
// later, as it does on a screen reader's desktop. Needs the application made; gone before it goes.
class ScreenReaderListener {
public:
    ScreenReaderListener() = default;
    ~ScreenReaderListener();
    ScreenReaderListener(const ScreenReaderListener&) = delete;
    ScreenReaderListener& operator=(const ScreenReaderListener&) = delete;

    // Connects to the accessibility bus at `busAddress` and registers; false, with the reason in `why`,
    // when the bus or its registry does not answer.
    bool start(const std::string& busAddress, std::string& why);

private:
    bool connected_ = false;
};

} // namespace tarnwick::desktop
