#pragma once

#include "platform/ui/Geometry.h"

namespace tarnwick {

class CardView;

namespace platform {
    class View;
}

// The layout of the card entry screen, as a scene of the storyboard would hold it: builds the form's
// views into the screen's loaded root view and connects its outlets (the screen attaches the actions),
// and places them in the space the chrome leaves. The form scrolls when the window is too short for it.
class CardEntryScene {
public:
    static void build(CardView& screen);
    static void layout(CardView& screen, platform::Rect content);

private:
    static void buildCardFields(CardView& screen, platform::View& form);
    static void buildExpiryRow(CardView& screen, platform::View& form);
    static void buildBoxes(CardView& screen, platform::View& form);
    static void buildLists(CardView& screen, platform::View& form);
    // Answers the height the form's content takes.
    static double layoutForm(CardView& screen, double width);
    static double layoutExpiryRow(CardView& screen, double x, double y, double width);
    static void layoutLists(CardView& screen);
};

} // namespace tarnwick
