/*
 * Puts alerts and presented screens over a form and follows where the keyboard goes while they are
 * up and after they close. The form and the questions write what reaches them into two separate
 * logs, so a key that lands on the wrong side shows up as an entry in the form's log or a missing
 * answer. Tests open a question through the ask helpers, send keys to the window, then read the
 * logs and the focused view. Alerts close on their answer, whereas a presented screen stays up
 * until the test dismisses it.
 */
#include "UiTestFixture.h"

#include "platform/testing/AccessibilityEvents.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

using Log = std::vector<std::string>;

// A screen under the questions: "Help" at the top, a field, "Pay" at the bottom. Whatever of the
// keyboard reaches its controls is written into `log`.
class FormScreen : public ViewController, public TextFieldDelegate {
public:
    void viewDidLoad() override
    {
        help = addButton(*view(), "Help", Rect(20, 80, 300, 44), log);
        field = std::make_shared<TextField>(Rect(20, 160, 300, 40));
        // shared_from_this needs a shared_ptr that already owns the screen, so the delegate is set
        // here and not in a constructor, where the call would throw.
        field->setDelegate(std::static_pointer_cast<FormScreen>(shared_from_this()));
        view()->addSubview(field);
        pay = addButton(*view(), "Pay", Rect(20, 600, 300, 44), log);
    }

    // The comma operator logs first and then yields true, so editing is allowed and recorded in
    // one expression; the change callback below does the same.
    bool textFieldShouldBeginEditing(TextField&) override { return log.push_back("begin"), true; }
    bool shouldChangeCharactersIn(TextField&, TextRange, const std::string& replacement) override
    {
        return log.push_back("change " + replacement), true;
    }
    bool textFieldShouldReturn(TextField& returned) override
    {
        log.push_back("return");
        // Off by default, so Enter normally leaves the field in editing. Only the test of a field
        // that Enter ends turns it on.
        if (resignOnReturn)
            returned.resignFirstResponder();
        return true;
    }

    Log log;
    bool resignOnReturn = false;
    std::shared_ptr<Button> help;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Button> pay;
};

// A screen presented over the form, as the cancellation reasons are: one button, "Continue".
class QuestionScreen : public ViewController {
public:
    // The log is held by reference: it belongs to the test and has to outlive the screen's button,
    // which writes to it when tapped.
    explicit QuestionScreen(Log& answers)
        : answers_(answers)
    {
        // Set during construction, so the style is in place before anyone can present the screen.
        setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    }
    void viewDidLoad() override { proceed = addButton(*view(), "Continue", Rect(20, 300, 300, 44), answers_); }

    std::shared_ptr<Button> proceed;

private:
    Log& answers_;
};

class QuestionKeyboardTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = showActive(navigation);
    }

    // "Are you sure you want to cancel?" with "Yes" and the cancel-style "No", as the bank page asks.
    std::shared_ptr<AlertController> askAlert()
    {
        auto alert = std::make_shared<AlertController>("Confirm", "Are you sure you want to cancel?");
        // The titles are pointers to string literals, so the copy each action captures stays valid
        // after the loop's temporary list is gone.
        for (const auto& [title, style] : { std::pair { "Yes", AlertActionStyle::defaultStyle }, std::pair { "No", AlertActionStyle::cancel } })
            alert->addAction(std::make_shared<AlertAction>(title, style, [this, title](AlertAction&) { answers.push_back(title); }));
        screen->present(alert, true);
        return alert;
    }

    std::shared_ptr<QuestionScreen> askScreen()
    {
        auto question = std::make_shared<QuestionScreen>(answers);
        screen->present(question, true);
        return question;
    }

    std::shared_ptr<ViewController> ask(bool alert)
    {
        // The two branches have unrelated pointer types; converting the alert to the base pointer
        // gives the conditional a common type to which the other branch converts too.
        return alert ? std::shared_ptr<ViewController>(askAlert()) : askScreen();
    }

    bool focusIsIn(const ViewController& question) const
    {
        // With nothing focused the answer is false, so a lost keyboard counts as a failure just
        // like one that stayed on the form.
        const auto focused = InputDriver::focusedView();
        return focused && focused->isDescendant(const_cast<ViewController&>(question).view().get());
    }

    // Declared ahead of navigation, whose initializer reads it; members are initialized in
    // declaration order.
    std::shared_ptr<FormScreen> screen = std::make_shared<FormScreen>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(screen);
    std::shared_ptr<Window> window;
    Log answers;
};

TEST_F(QuestionKeyboardTest, AQuestionTakesTheKeyboardFromTheControlUnderIt)
{
    ASSERT_TRUE(screen->pay->takeKeyboardFocus());
    const auto alert = askAlert();
    EXPECT_EQ(InputDriver::focusedView(), alert->preferredFocusedView()) << "on the cancel-style answer";
    EXPECT_TRUE(InputDriver::showsFocusMark(*alert->preferredFocusedView()));
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_EQ(answers, (Log { "No" })) << "Enter answers as the focused button says";
    EXPECT_TRUE(screen->log.empty()) << "Pay, which had the keyboard, heard nothing";

    // The first alert is already gone here: Enter answered it and closed it, so the screen can
    // present again.
    const auto question = askScreen();
    EXPECT_EQ(InputDriver::focusedView(), question->proceed) << "a presented screen's first control";
}

TEST_F(QuestionKeyboardTest, NoKeyReachesTheControlUnderAQuestion)
{
    struct Key {
        const char* name;
        int key;
        int modifiers;
    };
    const Key keys[] = {
        { "Enter", Qt::Key_Return, 0 },
        { "Space", Qt::Key_Space, 0 },
        { "Tab", Qt::Key_Tab, 0 },
        { "Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier },
        { "Escape", Qt::Key_Escape, 0 },
    };
    // Where the keyboard is under the question: on a control when it came, or taken back from code while
    // it is up (a screen focusing its field, a page focusing itself).
    struct Beneath {
        const char* name;
        std::function<void(FormScreen&)> before;
        std::function<void(FormScreen&)> meanwhile;
    };
    const Beneath beneath[] = {
        { "Pay had it", [](FormScreen& s) { s.pay->takeKeyboardFocus(); }, {} },
        { "the field was edited", [](FormScreen& s) { s.field->becomeFirstResponder(); }, {} },
        { "the field took it", {}, [](FormScreen& s) { s.field->becomeFirstResponder(); } },
        { "Pay took it", {}, [](FormScreen& s) { s.pay->takeKeyboardFocus(); } },
    };
    // Two kinds of question, four states beneath and five keys make 40 rounds. A round opens its
    // own question and ends by restoring the form, so a failure in one does not depend on the keys
    // sent before it.
    for (const bool alert : { true, false }) {
        for (const auto& under : beneath) {
            for (const auto& key : keys) {
                const std::string what = std::string(alert ? "alert, " : "screen, ") + under.name + ", " + key.name;
                // An empty std::function tests false and is skipped. A row therefore acts either
                // before the question opens or while it is up, and the order around ask() is what
                // tells the two cases apart.
                if (under.before)
                    under.before(*screen);
                const auto question = ask(alert);
                if (under.meanwhile)
                    under.meanwhile(*screen);
                // Cleared last, because the setup may itself write entries, such as "begin" when
                // the field enters editing. What is left afterwards was caused by the key alone.
                screen->log.clear();

                InputDriver::key(*window, key.key, key.modifiers);
                EXPECT_TRUE(screen->log.empty()) << what << ": " << ::testing::PrintToString(screen->log);
                if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab) {
                    EXPECT_TRUE(focusIsIn(*question)) << what << ": Tab goes into the question";
                }

                // Enter or Escape may have closed an alert already, while Tab leaves the question
                // up; dismissing covers both. The field also has to give up editing, or that state
                // would leak into the next round.
                navigation->dismiss(false);
                screen->field->resignFirstResponder();
            }
        }
    }
}

TEST_F(QuestionKeyboardTest, WhenTheQuestionClosesTheKeyboardGoesBackToTheControlThatHadIt)
{
    screen->pay->takeKeyboardFocus();
    askAlert();
    // Escape counts as the cancel-style answer, which is where the "No" in the answers below comes
    // from.
    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_EQ(InputDriver::focusedView(), screen->pay);
    EXPECT_TRUE(InputDriver::showsFocusMark(*screen->pay));

    screen->field->becomeFirstResponder();
    InputDriver::type(*window, "ab");
    askScreen();
    InputDriver::key(*window, Qt::Key_Space);
    ASSERT_EQ(answers, (Log { "No", "Continue" }));
    // "Continue" only logs its tap, so the question is still up until this call takes it down.
    navigation->dismiss(false);
    EXPECT_EQ(InputDriver::focusedView(), screen->field);
    EXPECT_TRUE(screen->field->isFirstResponder()) << "still being edited";
    // The "c" has to join the earlier "ab": a field that got the focus back but lost its text or
    // its editing state would not end up with "abc".
    InputDriver::type(*window, "c");
    EXPECT_EQ(screen->field->text(), "abc");
}

// A screen reader follows the focus events: the last one as a question closes names the control that has
// the keyboard back, never an answer of the question that is going.
TEST_F(QuestionKeyboardTest, AsAQuestionClosesTheLastFocusToldIsTheControlThatGetsTheKeyboardBack)
{
    struct Close {
        const char* name;
        bool alert;
        int key;
    };
    const Close closes[] = {
        { "alert, Escape", true, Qt::Key_Escape },
        { "alert, Enter", true, Qt::Key_Return },
        { "alert, Tab to Yes then Enter", true, Qt::Key_Tab },
        { "screen, Space", false, Qt::Key_Space },
    };
    for (const auto& close : closes) {
        screen->pay->takeKeyboardFocus();
        ask(close.alert);
        // Key_Tab in the table stands for two presses: Tab moves from "No" to "Yes", then Enter
        // answers.
        if (close.key == Qt::Key_Tab)
            InputDriver::tab(*window);
        // Created once the question is up and focused, so the focus events of its opening are not
        // recorded.
        AccessibilityEvents events;
        InputDriver::key(*window, close.key == Qt::Key_Tab ? Qt::Key_Return : close.key);
        if (!close.alert)
            navigation->dismiss(false);
        // Events still in the queue are delivered before the record is read.
        QCoreApplication::processEvents();
        const auto focused = events.named(QAccessible::Focus, QAccessible::Button);
        EXPECT_EQ(focused, std::vector<std::string> { "Pay" }) << close.name;
        EXPECT_EQ(InputDriver::focusedView(), screen->pay) << close.name;
    }
    // In table order: Escape and Enter both give "No", Tab then Enter gives "Yes", and Space
    // presses "Continue".
    EXPECT_EQ(answers, (Log { "No", "No", "Yes", "Continue" }));
}

TEST_F(QuestionKeyboardTest, OrToTheFirstControlWhenNoneHadItOrItWentAway)
{
    askAlert();
    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_EQ(InputDriver::focusedView(), screen->help) << "nothing had the keyboard";

    screen->pay->takeKeyboardFocus();
    askAlert();
    // Hidden while the alert is up, so the control remembered for the return can no longer take
    // the keyboard when Enter closes the alert.
    screen->pay->setHidden(true);
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_EQ(InputDriver::focusedView(), screen->help) << "Pay went away meanwhile";
}

TEST_F(QuestionKeyboardTest, AScreenThatAPopBringsBackGetsTheKeyboardBack)
{
    screen->pay->takeKeyboardFocus();
    navigation->pushViewController(make("next"), false);
    EXPECT_NE(InputDriver::focusedView(), screen->pay);
    navigation->popViewController(false);
    EXPECT_EQ(InputDriver::focusedView(), screen->pay);
    EXPECT_TRUE(InputDriver::showsFocusMark(*screen->pay));
}

TEST_F(QuestionKeyboardTest, AFieldThatEnterEndsKeepsTheKeyboard)
{
    screen->resignOnReturn = true;
    // The first Tab lands on "Help" and the second on the field, which starts editing as it gets
    // the focus.
    InputDriver::tab(*window, 2);
    ASSERT_TRUE(screen->field->isFirstResponder());
    InputDriver::type(*window, "ab");
    InputDriver::key(*window, Qt::Key_Return);
    EXPECT_FALSE(screen->field->isFirstResponder());
    EXPECT_EQ(InputDriver::focusedView(), screen->field) << "the keyboard stays where it was";

    screen->log.clear();
    InputDriver::type(*window, "c");
    // "begin" has to come before "change c": the field had stopped editing, so the keystroke first
    // asks the delegate to start again.
    EXPECT_EQ(screen->log, (Log { "begin", "change c" })) << "typing on edits again, through the delegate";
    EXPECT_EQ(screen->field->text(), "abc");
    InputDriver::key(*window, Qt::Key_Return);
    InputDriver::tab(*window);
    EXPECT_EQ(InputDriver::focusedView(), screen->pay) << "Tab goes on from the field";
}

} // namespace
