#pragma once

#include "platform/ui/AccessibilityRole.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnwick::platform {

class Layer;
class TapGestureRecognizer;

// A rectangle on screen with its subviews, drawn and hit by a Qt widget that the view owns.
// Views are shared objects (create them with std::make_shared); a superview owns its subviews,
// a subview knows its superview only weakly. Outlets into a view tree are weak references.
class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const; // origin (0, 0), the frame's size
    Point center() const;
    void setCenter(Point center);

    bool isHidden() const;
    void setHidden(bool hidden);
    double alpha() const;
    void setAlpha(double alpha);
    Color backgroundColor() const;
    void setBackgroundColor(Color color);
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);
    int tag() const;
    void setTag(int tag);
    // The layer that draws the view's border, corners, shadow and gradient sublayers.
    Layer& layer() const;

    View* superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const;
    // Adds `view` on top; a view has one superview, so this takes it off its old one first.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void bringSubviewToFront(const View* view);
    void removeFromSuperview();
    bool isDescendant(const View* ancestor) const;
    // The deepest visible, interactive view under `point` (in this view's coordinates), or nothing.
    virtual View* hitTest(Point point);
    Point convert(Point point, const View* to) const;
    std::shared_ptr<View> viewWithTag(int tag);

    // Tap recognisers see taps on the view and on its content that takes no touches itself.
    void addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const TapGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<TapGestureRecognizer>>& gestureRecognizers() const;

    // Lays the view out again before the next drawing, and `layoutIfNeeded` at once.
    void setNeedsLayout();
    void layoutIfNeeded();
    // Resigns the first responder among this view and its descendants; true when none is left.
    bool endEditing(bool force);
    // Draws the view again before the next frame.
    void setNeedsDisplay();

    // The one view that takes typed input; text fields, text views and search bars can be it.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<View> firstResponder();

    // Hooks for subclasses.
    virtual void didMoveToSuperview() { }
    virtual void layoutSubviews() { }
    // A tap (press and release inside, without moving away) that no control took; the owning view
    // controller may end editing here.
    virtual void touchesBegan();

    // Keyboard and assistive access. A view that can be focused is a stop of Tab and Shift+Tab (in
    // reading order) and shows a focus mark; Space or Enter on it, or an assistive technology's press,
    // activates it: what a tap on it does. Plain views take part when a tap recogniser watches them.
    virtual bool canBecomeFocused() const;
    // Does what a tap does; false when a tap would do nothing.
    virtual bool accessibilityActivate();
    // Whether the keyboard is on this view.
    bool hasKeyboardFocus() const;
    // Puts the keyboard on this view, with its focus mark, when it can be focused and shows: a control
    // that opens a list from the keyboard hands the keyboard on to the list. False when it cannot.
    bool takeKeyboardFocus();
    // What assistive technologies call the view; a screen may set it. Unset, each kind of view answers
    // with what it shows (a label its text, a button its title, a picture nothing), a plain view with
    // nothing; a view that shows no words takes those of its labels (attachLabel).
    std::string accessibilityLabel() const;
    void setAccessibilityLabel(std::optional<std::string> label);
    // What the view is; a screen may say it (a button that is a check box, a row that is a radio choice).
    // Unset, its kind answers: a view that can be focused is a button, other plain views group.
    AccessibilityRole accessibilityRole() const;
    void setAccessibilityRole(std::optional<AccessibilityRole> role);
    // The states a screen tells: a check box or radio choice checked, a list's row the chosen one.
    bool isAccessibilityChecked() const;
    void setAccessibilityChecked(bool checked);
    bool isAccessibilitySelected() const;
    void setAccessibilitySelected(bool selected);
    // Whether the screen tells this view's chosen state (a row of a list whose rows are chosen): such a
    // view is a check list's item as well, checkable and checked while chosen, since desktop bridges pass
    // on a change of the checked state where they drop one of the selected state.
    bool showsAccessibilityChoice() const;
    // More than the name says (an alert's message).
    std::string accessibilityDescription() const;
    void setAccessibilityDescription(std::string description);
    // What the view holds when that is not its name: the entry a combo box shows.
    std::string accessibilityValue() const;
    void setAccessibilityValue(std::string value);
    // Words a person must hear as they come (a toast, an inline error under a field): the view is a
    // notification, and assistive technologies are alerted with its words whenever it comes into view or
    // is given words while it shows.
    bool accessibilityAnnounces() const;
    void setAccessibilityAnnounces(bool announces);
    // A view that only decorates (an arrow drawn beside a field, a tick that repeats its row's state):
    // assistive technologies are not shown it.
    bool accessibilityElementsHidden() const;
    void setAccessibilityElementsHidden(bool hidden);
    // A sheet laid over part of its screen (the list of other banks): while it shows, the views beside it
    // that lie beneath it, wholly covered, are offered to no assistive technology, as the screen under a
    // question is not. What it leaves in sight (a bar below it) is still offered.
    bool accessibilityHidesCovered() const;
    void setAccessibilityHidesCovered(bool hides);
    // The control that closes this view, laid over its screen (the list of other banks' Close): while the
    // view shows, Escape takes that control's road, as it takes a question's cancel, and the screen's own
    // escape only once the view is gone.
    std::shared_ptr<View> escapeControl() const;
    void setEscapeControl(const std::shared_ptr<View>& control);
    // Makes `label`, a view beside this one (a check box's words, or its tick drawn apart from its
    // words), this view's label, as a form's label is its field's: a tap on it is a tap on this view, this
    // view is named by its words when it shows none of its own, and it is neither a keyboard stop nor
    // read on its own.
    void attachLabel(const std::shared_ptr<View>& label);
    // The view that this one labels (attachLabel), or nothing.
    View* labelledView() const;

    // The Qt widget behind the view (only the platform layer uses it).
    QWidget* widget() const;

protected:
    // The label of a view whose screen set none: for a view that can be focused, and for a row, a check
    // box or a radio choice, the text it shows.
    virtual std::string defaultAccessibilityLabel() const;
    // The role of a view whose screen set none.
    virtual AccessibilityRole defaultAccessibilityRole() const;
    // Subclasses that draw through a specific Qt widget hand it over here; the view owns it.
    explicit View(QWidget* widget, Rect frame = {});
    // For responders: record or clear this view as the first responder (the previous one is not asked).
    void setFirstResponderFlag(bool isFirst);

private:
    // The posted layout pass: each tree holding one of `views` laid out once.
    static void layOutWaiting(const std::vector<std::weak_ptr<View>>& views);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::platform
