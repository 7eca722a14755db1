#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/TextRange.h"

#include <string>

namespace tarnwick::platform {
class CollectionView;
class Control;
class SearchBar;
class TableView;
class View;
class TapGestureRecognizer;
class TextField;
}

namespace tarnwick::platform::testing {

// Drives controls as a person would, for tests: taps, typing, deleting, pasting, forced layout passes.
// Text goes in through the field's own key and clipboard handling, so every edit meets its delegate.
class ControlDriver {
public:
    // Touch down and touch up inside, when the control could be touched: enabled, and it and every
    // superview shown and taking touches. Answers whether the tap reached it.
    static bool tap(Control& control);
    static void tap(TapGestureRecognizer& recognizer);
    // A tap on `view` as its first tap recogniser sees it; false when it has none.
    static bool tapRecognizer(View& view);

    // Makes the field the first responder (the delegate may refuse: then nothing is typed) and types
    // `text` one character at a time. Answers how many characters the field took.
    static int type(TextField& field, const std::string& text);
    // Backspace `count` times; answers how many deletions the field took.
    static int deleteBackward(TextField& field, int count = 1);
    // Puts `text` on the clipboard and sends the paste key command.
    static bool paste(TextField& field, const std::string& text);
    // Selects `range` and types `text` over it in one go, as a keyboard suggestion would.
    static bool replace(TextField& field, TextRange range, const std::string& text);
    static void pressReturn(TextField& field);

    // Types into the search bar's field (each edit reaches the bar's delegate) and presses search.
    static int type(SearchBar& bar, const std::string& text);
    static void pressSearch(SearchBar& bar);

    // A tap on a row or an item: it scrolls into view first, and the tap lands on its cell, so the
    // selection and the delegate's did-select happen as for a finger. False when there is no such row.
    static bool selectRow(TableView& table, const IndexPath& path);
    static bool selectItem(CollectionView& collection, const IndexPath& path);

    // A layout pass over the whole tree under `view`, now.
    static void layout(View& view);

private:
    static bool sendKey(TextField& field, int key, int modifiers, const std::string& text);
    static bool touchable(const View& view);
};

} // namespace tarnwick::platform::testing
