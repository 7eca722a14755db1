/*
 * Puts a text field on a shown window and sends it keys, input-method commits and pastes, to pin
 * down what each keyboard type lets in. Typed or committed text with a character the keypad lacks
 * is refused before the delegate is asked, while pasted text reaches the delegate whole. The
 * delegate accepts and records each replacement, so a test can compare what was asked with what
 * the field holds. Field and log are shared within a test, so a new scenario begins with
 * startOver.
 */
#include "UiTestFixture.h"

#include "platform/testing/ControlDriver.h"
#include "platform/testing/InputDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// Sees every change the field asks about and takes all of them.
class ChangeLog : public TextFieldDelegate {
public:
    bool shouldChangeCharactersIn(TextField&, TextRange, const std::string& replacement) override
    {
        changes.push_back(replacement);
        return true;
    }
    std::vector<std::string> changes;
};

// A field on a shown window, typed into with real keys.
class KeypadFieldTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = driver.show(screen);
        field->setDelegate(delegate);
        screen->view()->addSubview(field);
    }

    void startOver(KeyboardType type)
    {
        field->setKeyboardType(type);
        field->setText("");
        // Cleared after setText, so that nothing the reset itself might report can count as
        // typing.
        delegate->changes.clear();
        // A failed ASSERT here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(field->becomeFirstResponder());
    }

    std::shared_ptr<ViewController> screen = make("screen");
    std::shared_ptr<Window> window;
    std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect(20, 100, 300, 40));
    std::shared_ptr<ChangeLog> delegate = std::make_shared<ChangeLog>();
};

TEST_F(KeypadFieldTest, TypingTakesOnlyWhatTheKeypadCouldTypeAndPastingIsTheDelegatesToJudge)
{
    const struct {
        KeyboardType type;
        const char* typed;
        const char* kept;
    } cases[] = {
        { KeyboardType::numberPad, "4111 111x", "4111111" },
        { KeyboardType::numberPad, "1a2", "12" },
        { KeyboardType::numberPad, "-1.5+", "15" },
        { KeyboardType::decimalPad, "12.50,x", "12.50" },
        { KeyboardType::phonePad, "+91 (98)*#a", "+9198*#" },
        { KeyboardType::defaultType, "Ab 1.x", "Ab 1.x" },
        { KeyboardType::emailAddress, "a@b.c", "a@b.c" },
    };
    for (const auto& c : cases) {
        startOver(c.type);
        InputDriver::type(*window, c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.typed;
        std::string asked;
        // Joined, because the number of requests is left open: "1" then "2" passes as well as
        // "12".
        for (const auto& change : delegate->changes)
            asked += change;
        EXPECT_EQ(asked, c.kept) << c.typed << ": a refused key never reaches the delegate";
    }

    startOver(KeyboardType::numberPad);
    InputDriver::key(*window, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(field->text(), "7") << "the keypad of a physical keyboard";
    // A commit is taken or refused whole: "8a" leaves "7" as it was, then "89" makes "789".
    // Keeping the 8 of the first would give "7889".
    for (const char* committed : { "8a", "89" }) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(committed));
        QCoreApplication::sendEvent(field->widget(), &commit);
    }
    EXPECT_EQ(field->text(), "789") << "an input method's text as typed text";

    // A paste still goes to the delegate as it is: the card screens decide what it keeps.
    startOver(KeyboardType::numberPad);
    QGuiApplication::clipboard()->setText("4111 1111-1111 1111");
    InputDriver::key(*window, Qt::Key_V, Qt::ControlModifier);
    // All 19 characters arrive as one request, with the spaces and the hyphen that typing would
    // have lost.
    EXPECT_EQ(delegate->changes, (std::vector<std::string> { "4111 1111-1111 1111" }));
    EXPECT_EQ(field->text(), "4111 1111-1111 1111");

    EXPECT_TRUE(ControlDriver::paste(*field, "x"));
    EXPECT_EQ(field->text(), "4111 1111-1111 1111x");
}

} // namespace
