#pragma once

#include <QObject>

namespace tarnwick::desktop {

// Counts the key releases that reach the application while it lives (the keyboard's modifiers aside),
// each once, as it comes to the widget with the keyboard. A key sent to the display is taken once its
// release came: a screen reader's bridge passes keys on late, the later the busier the machine, and a
// key sent after it goes to what has the keyboard then.
class KeyReleases : public QObject {
public:
    KeyReleases();

    // Runs the event loop until `count` releases came (only those not marked as a held key's repeats
    // when `unmarked`), or `seconds` passed; whether they came.
    bool waitFor(int count, bool unmarked = false, double seconds = 30);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int heard_ = 0;
    int heardUnmarked_ = 0;
};

} // namespace tarnwick::desktop
