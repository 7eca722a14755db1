/*
 * Reads views through Qt's accessibility interfaces, so that tests see what a screen reader would
 * get and not the widget's own properties. A snapshot copies one interface into plain values,
 * while the two searches match a view by the widget behind an interface: one walks the whole tree
 * below a root, the other looks at direct children alone.
 */
#pragma once

#include "platform/ui/View.h"

#include <QAccessible>
#include <QWidget>

#include <algorithm>
#include <string>

namespace tarnwick::testing {

// What Qt's accessibility layer tells assistive technologies about a view.
struct AccessibleSeen {
    QAccessible::Role role = QAccessible::NoRole;
    std::string name;
    std::string description;
    std::string value;
    bool checkable = false;
    bool checked = false;
    bool selected = false;
    bool focusable = false;

    static AccessibleSeen of(const platform::View& view)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.widget());
        AccessibleSeen seen;
        if (!face) {
            // The marker makes a missing interface show up in a failed comparison of names; the
            // other fields keep their defaults.
            seen.name = "<no interface>";
            return seen;
        }
        const QAccessible::State state = face->state();
        seen.role = face->role();
        seen.name = face->text(QAccessible::Name).toStdString();
        seen.description = face->text(QAccessible::Description).toStdString();
        seen.value = face->text(QAccessible::Value).toStdString();
        seen.checkable = state.checkable;
        seen.checked = state.checked;
        seen.selected = state.selected;
        seen.focusable = state.focusable;
        return seen;
    }

    // Whether a reader walking down from `root` finds `view` offered as showing.
    static bool offered(const platform::View& root, const platform::View& view)
    {
        return offeredUnder(QAccessible::queryAccessibleInterface(root.widget()), view.widget());
    }

    // Whether the accessibility layer lists `child` among what `parent` holds.
    static bool listed(const platform::View& parent, const platform::View& child)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(parent.widget());
        // A parent without an interface lists nothing. Unlike in offered(), a child's invisible
        // state plays no part here.
        for (int i = 0; face && i < face->childCount(); ++i) {
            if (face->child(i)->object() == child.widget())
                return true;
        }
        return false;
    }

private:
    static bool offeredUnder(QAccessibleInterface* face, const QWidget* widget)
    {
        // An invisible node cuts off everything below it, so a view inside a hidden container is
        // not offered, whatever its own state says.
        if (!face || face->state().invisible)
            return false;
        if (face->object() == widget)
            return true;
        for (int i = 0; i < face->childCount(); ++i) {
            if (offeredUnder(face->child(i), widget))
                return true;
        }
        return false;
    }
};

} // namespace tarnwick::testing
