#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>
#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

using Log = std::vector<std::string>;

// A screen with "Help" at the top, a field, and a small "Pay" further down; what its buttons hear goes
// into `log`. It may take the keyboard into its field as it appears, as a screen asking for a CVV can.
class FormScreen : public ViewController {
public:
    explicit FormScreen(bool editsOnAppearing = false)
        : editsOnAppearing_(editsOnAppearing)
    {
        navigationItem().setHidesBackButton(true, false);
    }

    void viewDidLoad() override
    {
        help = addButton("Help", Rect(20, 80, 300, 44));
        field = std::make_shared<TextField>(Rect(20, 160, 300, 40));
        view()->addSubview(field);
        pay = addButton("Pay", Rect(150, 400, 60, 30));
    }

    void viewDidAppear(bool) override
    {
        if (editsOnAppearing_)
            field->becomeFirstResponder();
    }

    Log log;
    std::shared_ptr<Button> help;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Button> pay;

private:
    std::shared_ptr<Button> addButton(const std::string& title, Rect frame)
    {
        auto button = std::make_shared<Button>(frame);
        button->setTitle(title);
        button->setTitleColor(Color::black());
        button->addAction("tap", [this, title](Control&) { log.push_back(title); });
        view()->addSubview(button);
        return button;
    }

    bool editsOnAppearing_;
};

// How many objects the accessibility layer reports as focused under `face`.
int focusedObjects(QAccessibleInterface* face)
{
    if (!face)
        return 0;
    int count = face->state().focused ? 1 : 0;
    for (int i = 0; i < face->childCount(); ++i)
        count += focusedObjects(face->child(i));
    return count;
}

class ScreenFocusTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = driver.show(navigation);
        time->runUntilIdle();
        window->widget()->activateWindow();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<FormScreen> first = std::make_shared<FormScreen>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(first);
    std::shared_ptr<Window> window;
};

TEST_F(ScreenFocusTest, APushedScreenStartsWithTheKeyboardOnItsFirstControl)
{
    first->pay->takeKeyboardFocus();
    const auto next = std::make_shared<FormScreen>();
    navigation->pushViewController(next, true);
    EXPECT_EQ(InputDriver::focusedView(), next->help);
    EXPECT_TRUE(InputDriver::showsFocusMark(*next->help));
    EXPECT_EQ(focusedObjects(QAccessible::queryAccessibleInterface(window->widget())), 1) << "one object says it has the focus";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(next->help->widget())->state().focused);
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_EQ(next->log, (Log { "Help" })) << "the next key acts there";

    const auto editing = std::make_shared<FormScreen>(true);
    navigation->pushViewController(editing, true);
    EXPECT_EQ(InputDriver::focusedView(), editing->field) << "a screen that took the keyboard itself keeps it";
    EXPECT_TRUE(editing->field->isFirstResponder());

    navigation->popViewController(true);
    EXPECT_EQ(InputDriver::focusedView(), next->help) << "a screen a pop brings back gets its control back";
}

} // namespace
