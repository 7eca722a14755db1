#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

using Log = std::vector<std::string>;

// The cancellation reasons, presented over the screen: their first control a tick box.
class Reasons : public ViewController {
public:
    explicit Reasons(Log& log)
        : log_(log)
    {
        setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    }
    void viewDidLoad() override { changedMyMind = addButton(*view(), "I changed my mind", Rect(20, 200, 300, 44), log_); }
    // Escape takes the road of Continue: the reasons go.
    bool accessibilityPerformEscape() override
    {
        dismiss(false);
        return true;
    }

    std::shared_ptr<Button> changedMyMind;

private:
    Log& log_;
};

// "Cancel" opens the reasons; "Apply" opens nothing.
class PayScreen : public ViewController {
public:
    void viewDidLoad() override
    {
        cancel = addButton(*view(), "Cancel", Rect(20, 600, 150, 44), log);
        cancel->addAction("btnCancel:", [this](Control&) { present(std::make_shared<Reasons>(log), true); });
        apply = addButton(*view(), "Apply", Rect(20, 300, 150, 44), log);
    }
    // Escape takes the road of Cancel.
    bool accessibilityPerformEscape() override { return cancel->accessibilityActivate(); }

    Log log;
    std::shared_ptr<Button> cancel;
    std::shared_ptr<Button> apply;
};

class HeldKeyTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = showActive(navigation);
    }

    std::shared_ptr<PayScreen> screen = std::make_shared<PayScreen>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(screen);
    std::shared_ptr<Window> window;
};

// A key held down on a control, its repeats marked or sent as plain release and press pairs: the control
// acts once, and the question it opens hears neither the repeats nor the key's last release. A fresh
// press afterwards acts as usual.
TEST_F(HeldKeyTest, AHeldKeyActsOnceAndNotOnTheQuestionItOpened)
{
    struct Case {
        const char* name;
        int key;
        bool marked;
        bool onCancel;
        Log heard;
    };
    const Case cases[] {
        { "Space on Cancel, unmarked repeats", Qt::Key_Space, false, true, { "Cancel" } },
        { "Space on Cancel, marked repeats", Qt::Key_Space, true, true, { "Cancel" } },
        { "Enter on Cancel, unmarked repeats", Qt::Key_Return, false, true, { "Cancel" } },
        { "Enter on Cancel, marked repeats", Qt::Key_Return, true, true, { "Cancel" } },
        { "Space on Apply, unmarked repeats", Qt::Key_Space, false, false, { "Apply" } },
        { "Enter on Apply, unmarked repeats", Qt::Key_Return, false, false, { "Apply" } },
    };
    for (const Case& held : cases) {
        SCOPED_TRACE(held.name);
        screen->log.clear();
        ASSERT_TRUE((held.onCancel ? screen->cancel : screen->apply)->takeKeyboardFocus());
        InputDriver::keyDown(*window, held.key);
        for (int i = 0; i < 5; ++i)
            InputDriver::keyRepeat(*window, held.key, held.marked);
        InputDriver::keyUp(*window, held.key);
        EXPECT_EQ(screen->log, held.heard);

        const auto reasons = std::dynamic_pointer_cast<Reasons>(screen->presentedViewController());
        EXPECT_EQ(reasons != nullptr, held.onCancel);
        if (reasons) {
            EXPECT_EQ(InputDriver::focusedView(), reasons->changedMyMind);
            InputDriver::key(*window, held.key);
            EXPECT_EQ(screen->log, (Log { "Cancel", "I changed my mind" })) << "a key pressed anew acts";
            screen->dismiss(false);
        }
    }
}

// Escape held down on the screen asks once, its repeats marked or sent as plain release and press pairs:
// they neither close the reasons it opened nor open them again. A fresh Escape afterwards answers them.
TEST_F(HeldKeyTest, AHeldEscapeAsksOnce)
{
    for (const bool marked : { true, false }) {
        SCOPED_TRACE(marked ? "marked repeats" : "unmarked repeats");
        screen->log.clear();
        InputDriver::keyDown(*window, Qt::Key_Escape);
        for (int i = 0; i < 5; ++i)
            InputDriver::keyRepeat(*window, Qt::Key_Escape, marked);
        InputDriver::keyUp(*window, Qt::Key_Escape);
        EXPECT_EQ(screen->log, (Log { "Cancel" }));
        EXPECT_NE(std::dynamic_pointer_cast<Reasons>(screen->presentedViewController()), nullptr);

        InputDriver::key(*window, Qt::Key_Escape);
        EXPECT_EQ(screen->presentedViewController(), nullptr) << "Escape pressed anew answers the reasons";
    }
}

} // namespace
