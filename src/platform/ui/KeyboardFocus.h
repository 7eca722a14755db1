#pragma once

// Where the keyboard goes while screens come and go (internal to the platform layer). A question (an
// alert, a sheet, a presented screen) owns the keyboard while it is up: keys meant for anything under it,
// a browser page included, are not delivered; Tab and Shift+Tab go into the question instead.
#include <memory>

namespace tarnwick::platform {

class View;
class Window;

class KeyboardFocus {
public:
    // Starts keeping keys off what lies under the topmost screen of each window, and a held key's repeats
    // and late release off everything (see KeyRepeat); once per process, later calls do nothing.
    static void guard();
    // The view in `scope` (itself or under it) that holds the keyboard, if any.
    static std::shared_ptr<View> holder(const View& scope);
    // Puts the keyboard on `preferred` when it is one of the Tab stops of `scope`, otherwise on the first
    // stop; with no stop, on `scope` itself (its only button waiting for a reply), so that nothing outside
    // it keeps the keyboard and nothing hidden has it. Nothing happens when `scope` is not in a window or
    // lies under a question there.
    static void give(View& scope, const std::shared_ptr<View>& preferred);
    // Whether no stop of `window` has the keyboard yet: nothing holds it, or its topmost screen itself,
    // which had no stop when it came.
    static bool waitsForStop(Window& window);
    // `panel` has just come into view or to the front: when it now covers the control that holds the
    // keyboard (a picker opened over its screen), the keyboard goes to the panel's first stop. A panel
    // with no stop of its own (a loading box) leaves it where it is.
    static void laidOver(View& panel);
    // `panel` has just been hidden: when it had taken the keyboard from the control it covered and
    // nothing holds the keyboard now, the keyboard goes back to that control. When the keyboard was on the
    // panel itself (or in it), it goes to the first stop of the screen, or rests on the screen: nothing
    // hidden keeps it.
    static void panelHidden(View& panel, bool heldKeyboard);
};

} // namespace tarnwick::platform
