#include "DesktopSession.h"
#include "platform/ui/TableViewCell.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnwick::desktop {
namespace {

    // The states each change told to the screen reader's bridge, in order.
    std::vector<QAccessible::State>& told()
    {
        static std::vector<QAccessible::State> states;
        return states;
    }

    void hear(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::StateChanged)
            told().push_back(static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
    }

    // With a screen reader's bridge listening, Qt tells it of every change, even for a view no reader
    // asked after yet. A row its screen marks chosen then, before it is shown (as a list marks the rows it
    // makes), tells the reader it is checked too, not only selected: the bridge passes on no change of
    // the selected state.
    TEST(ScreenReaderDesktopTest, ARowChosenBeforeItIsShownTellsItChecked)
    {
        if (const auto& why = DesktopSession::missingDisplay())
            GTEST_SKIP() << *why;
        if (!DesktopSession::waitFor(QAccessible::isActive, 10))
            GTEST_SKIP() << "no screen reader's bridge listening";
        auto row = std::make_shared<platform::TableViewCell>();
        row->textLabel().setText("Row 1");
        told().clear();
        const auto bridge = QAccessible::installUpdateHandler(hear);
        row->setAccessibilitySelected(true);
        QAccessible::installUpdateHandler(bridge);
        bool selected = false;
        bool checked = false;
        for (const QAccessible::State& state : told()) {
            selected = selected || state.selected;
            checked = checked || state.checked;
        }
        EXPECT_TRUE(selected);
        EXPECT_TRUE(checked);
    }

} // namespace
} // namespace tarnwick::desktop
