#pragma once

// The platform's accessibility interfaces for views (internal to the platform layer): Qt's accessibility
// layer asks each view for its role, its name (View::accessibilityLabel), its description, its state and
// its press action. A picture without a name only decorates, and a view that labels another is read as
// that view's name: neither is shown to assistive technologies on its own, and nor is a view a screen
// hides from them. While a question is up in a window, only the question is shown; a sheet laid over part of
// a screen hides what it covers in the same way.
// Fields that take typed text keep Qt's own interface (value, caret, secure entry), named through the
// widget's accessible name.
#include <string>

namespace tarnwick::platform {

class View;

class AccessibleView {
public:
    // Registers the interfaces with Qt's accessibility layer; once per process.
    static void install();
    // Something a view shows or says may have changed (its words, what it holds, whether it shows, a
    // state). Once the work at hand is done, assistive technologies hear of every change of name,
    // description, value or state of the views they were told of: a reader keeps what it was told, so a
    // reused row that shows another card must say so. Nothing while no one has asked about a view.
    static void mayHaveChanged();
    // Tells those changes now: before the keyboard moves onto a row a reload refilled, so that the row is
    // read with its new words.
    static void tellChangesNow();
    // Tells the changes of `view` alone now: before it comes into view, so that a reader speaks it with the
    // words it has now.
    static void tellChanges(const View& view);
    // A view's label changed: a field hands it on to its widget's accessible name.
    static void nameChanged(const View& view);
    // A view's checked or selected state changed: assistive technologies are told at once.
    static void checkedChanged(const View& view);
    static void selectedChanged(const View& view);
    // The chosen state a screen tells of `view` changed: told as selected and as checked (see
    // View::showsAccessibilityChoice).
    static void chosenChanged(const View& view);
    // A view's value changed (a combo box's entry): assistive technologies are told the new one.
    static void valueChanged(const View& view);
    // Alerts assistive technologies with the words of `view`, which has just come into view or been given
    // words (see View::setAccessibilityAnnounces); nothing for a view that does not show or says nothing.
    static void announce(const View& view);
    // `view`, which announces itself, was given words: assistive technologies are alerted with them, and
    // one that already shows comes into view for them (a reader on Linux speaks a notification as it
    // appears, and a line with nothing to say was not offered).
    static void wordsGiven(const View& view);
    // The words a person sees in `view`: its labels' texts, or else what its images mean.
    static std::string visibleText(const View& view);
};

} // namespace tarnwick::platform
