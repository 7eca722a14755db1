/*
 * Types, deletes, pastes and replaces text in a TextField and checks what the delegate was asked,
 * what text remains and what is announced. RecordingDelegate stores each proposed edit, then lets
 * the rule set by the test decide; with no rule the edit passes. A rule may rewrite the text with
 * setText before it answers, and several tests pin down where the accepted edit then lands. The
 * fixture gives each test a fresh field and delegate.
 */
#include "platform/testing/ControlDriver.h"
#include "platform/ui/EditAction.h"
#include "platform/ui/TextField.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using tarnwick::platform::testing::ControlDriver;

namespace {

struct Change {
    TextRange range;
    std::string replacement;
    bool operator==(const Change&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. A failure then shows {5,0 "1"}.
void PrintTo(const Change& change, std::ostream* out)
{
    *out << "{" << change.range.location << "," << change.range.length << " \"" << change.replacement << "\"}";
}

// Records every question; answers through a rule a test sets.
class RecordingDelegate : public TextFieldDelegate {
public:
    bool textFieldShouldBeginEditing(TextField&) override
    {
        events.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { events.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { events.push_back("didEnd"); }
    bool textFieldShouldReturn(TextField&) override
    {
        events.push_back("shouldReturn");
        return true;
    }
    // The question is stored before the rule runs, so refused edits are on record too, and the
    // range refers to the text before the rule rewrote it.
    bool shouldChangeCharactersIn(TextField& field, TextRange range, const std::string& replacement) override
    {
        changes.push_back(Change { range, replacement });
        return rule ? rule(field, range, replacement) : true;
    }

    std::function<bool(TextField&, TextRange, const std::string&)> rule;
    std::vector<Change> changes;
    std::vector<std::string> events;
    bool allowBegin = true;
};

// Regroups the digits in blocks of four before each change once five characters are there, and
// accepts the change: the field applies it to the regrouped text.
bool regroupCardNumber(TextField& field, TextRange, const std::string&)
{
    const std::string text = field.text();
    // The length is that of the text before the edit: at four characters nothing is regrouped, so
    // the fifth digit gives "41111" and the gap appears only with the sixth.
    if (text.size() <= 4)
        return true;
    // Spaces from an earlier regrouping are dropped, or they would count towards the blocks of
    // four.
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    std::string grouped;
    // A space goes in front of the digits at index 4, 8, 12 and so on: "41111" becomes "4111 1".
    for (std::size_t i = 0; i < digits.size(); ++i)
        grouped += (i > 0 && i % 4 == 0 ? " " : "") + std::string(1, digits[i]);
    // Setting text from code does not ask the delegate, so this call does not lead back into the
    // rule.
    field.setText(grouped);
    return true;
}

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        field = std::make_shared<TextField>(Rect(0, 0, 200, 40));
        field->setDelegate(delegate);
    }
    // The first responder is shared by all views; a field left focused would carry over into the
    // next test.
    void TearDown() override { field->resignFirstResponder(); }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, TypingAsksBeforeEveryCharacterAndAppliesToTheRewrittenText)
{
    delegate->rule = regroupCardNumber;
    int edits = 0;
    field->addAction("count", [&](Control&) { ++edits; }, ControlEvent::editingChanged);

    const std::vector<std::pair<std::string, std::string>> steps {
        { "4111", "4111" },
        { "1", "41111" }, // five characters before any regrouping
        { "1", "4111 11" },
        { "1111111111", "4111 1111 1111 1111" },
    };
    for (const auto& [typed, shown] : steps) {
        ControlDriver::type(*field, typed);
        EXPECT_EQ(field->text(), shown) << "after typing " << typed;
    }
    // One question and one editingChanged per character, not per call: 4 + 1 + 1 + 10 = 16.
    EXPECT_EQ(delegate->changes.size(), 16u);
    // The sixth character was asked about while the text was still "41111", hence location 5 and
    // not 6, the length of the regrouped "4111 1".
    EXPECT_EQ(delegate->changes[5], (Change { TextRange { 5, 0 }, "1" }));
    EXPECT_EQ(edits, 16);
    EXPECT_EQ(field->selectedRange().location, 19u) << "typing at the end keeps appending";
}

TEST_F(TextFieldTest, ADelegateThatRewritesTheTextCanMoveTheEditWithIt)
{
    // The delegate drops the dashes and carries the edit over: what was at 4..5 ("3") is now at 2..3.
    delegate->rule = [](TextField& f, TextRange range, const std::string&) {
        f.setText("12345");
        if (range.location == 4)
            f.movePendingEdit(TextRange { 2, 1 });
        return true;
    };
    field->setText("1-2-3-4-5");
    field->becomeFirstResponder();
    ASSERT_TRUE(field->replace(TextRange { 4, 1 }, "9"));
    // The 3 sits at index 2 of "12345"; the 9 takes its place and the caret ends up behind it, at
    // 2 + 1 = 3.
    EXPECT_EQ(field->text(), "12945");
    EXPECT_EQ(field->selectedRange(), (TextRange { 3, 0 }));
    // An edit the delegate does not move lands where it was.
    ASSERT_TRUE(field->replace(TextRange { 0, 1 }, ""));
    // The rule first turns "12945" back into "12345"; location 0 is not 4, so nothing is moved and
    // the 1 is deleted.
    EXPECT_EQ(field->text(), "2345");
    // Outside an answer there is no edit to move.
    delegate->rule = nullptr;
    // If this call were remembered, the next edit would replace 0..4 and leave only "6".
    field->movePendingEdit(TextRange { 0, 4 });
    ASSERT_TRUE(field->replace(TextRange { 4, 0 }, "6"));
    EXPECT_EQ(field->text(), "23456");
}

TEST_F(TextFieldTest, RefusedEditsLeaveTheTextAlone)
{
    // A CVV field: nothing typed once four characters are there; deleting and pasting still pass.
    delegate->rule = [](TextField& f, TextRange range, const std::string&) { return f.text().size() < 4 || range.length > 0; };
    // The result counts the accepted characters: the fifth is refused because the text already
    // holds four.
    EXPECT_EQ(ControlDriver::type(*field, "12345"), 4);
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(ControlDriver::deleteBackward(*field, 2), 2);
    EXPECT_EQ(field->text(), "12");
    field->setText("");
    // A paste is a single question, and the rule sees the empty text before the edit, not the six
    // characters after it.
    EXPECT_TRUE(ControlDriver::paste(*field, "123456"));
    EXPECT_EQ(field->text(), "123456");
    EXPECT_EQ(delegate->changes.back(), (Change { TextRange { 0, 0 }, "123456" }));
}

TEST_F(TextFieldTest, RangesCountUtf16UnitsAndWholeCharacters)
{
    // The literal is split before b because a hex escape takes in every hex digit that follows,
    // and b is one. The text is 1 + 2 + 1 = 4 units long, so the caret set below stands at its
    // end.
    field->setText("a\xF0\x9F\x98\x80" "b"); // a, an emoji of two UTF-16 units, b
    field->becomeFirstResponder();
    field->setSelectedRange(TextRange { 4, 0 });
    ControlDriver::deleteBackward(*field);
    EXPECT_EQ(delegate->changes.back(), (Change { TextRange { 3, 1 }, "" }));
    ControlDriver::deleteBackward(*field);
    EXPECT_EQ(delegate->changes.back(), (Change { TextRange { 1, 2 }, "" })) << "the emoji goes as one";
    EXPECT_EQ(field->text(), "a");

    // A delegate that shortens the text: the accepted edit lands at the end of what is left.
    field->setText("abcdef");
    delegate->rule = [](TextField& f, TextRange, const std::string&) {
        f.setText("ab");
        return true;
    };
    // "abcdef" ends at 6, so the 10 units from 4 are cut to 2 before the delegate is asked. The
    // rule then leaves "ab", where location 4 no longer exists.
    EXPECT_TRUE(field->replace(TextRange { 4, 10 }, "Z"));
    EXPECT_EQ(delegate->changes.back(), (Change { TextRange { 4, 2 }, "Z" })) << "clamped to the text";
    EXPECT_EQ(field->text(), "abZ");
}

TEST_F(TextFieldTest, ReplacingASelectionIsOneChange)
{
    field->setText("abcd");
    field->becomeFirstResponder();
    EXPECT_TRUE(ControlDriver::replace(*field, TextRange { 1, 2 }, "XY"));
    EXPECT_EQ(field->text(), "aXYd");
    // One entry means the selection did not arrive as a deletion followed by an insertion.
    EXPECT_EQ(delegate->changes, (std::vector<Change> { { TextRange { 1, 2 }, "XY" } }));
}

TEST_F(TextFieldTest, TextFromCodeNeitherAsksNorAnnounces)
{
    int edits = 0;
    field->addAction("count", [&](Control&) { ++edits; }, ControlEvent::editingChanged);
    field->setText("1234");
    field->setText(std::nullopt);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(delegate->changes.empty());
    EXPECT_EQ(edits, 0);
}

TEST_F(TextFieldTest, EditingBeginsAndEndsThroughTheDelegate)
{
    // It gets no delegate, so the events checked below come from the first field alone.
    auto other = std::make_shared<TextField>(Rect(0, 50, 200, 40));
    auto container = std::make_shared<View>(Rect(0, 0, 300, 300));
    container->addSubview(field);
    container->addSubview(other);

    delegate->allowBegin = false;
    // Typing needs the focus first; the delegate refuses it, so no character goes in.
    EXPECT_EQ(ControlDriver::type(*field, "x"), 0);
    EXPECT_FALSE(field->isFirstResponder());
    delegate->allowBegin = true;
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    // The first shouldBegin is the refused one; didEnd comes from the other field taking the
    // focus.
    EXPECT_EQ(delegate->events, (std::vector<std::string> { "shouldBegin", "shouldBegin", "didBegin", "didEnd" }));

    EXPECT_TRUE(container->endEditing(true));
    EXPECT_FALSE(other->isFirstResponder());
    EXPECT_EQ(View::firstResponder(), nullptr);

    field->becomeFirstResponder();
    ControlDriver::pressReturn(*field);
    EXPECT_EQ(delegate->events.back(), "shouldReturn");
}

// A field that offers only paste, as a screen's subclass would.
class PasteOnlyField : public TextField {
public:
    using TextField::TextField;
    bool canPerformAction(const std::string& action, const void*) const override { return action == EditAction::paste; }
};

TEST_F(TextFieldTest, TheEditMenuAsksTheFieldBeforeCopyCutAndPaste)
{
    // The clipboard is shared by the whole process, so it is filled here instead of relying on
    // what was there before.
    QGuiApplication::clipboard()->setText("clip");
    field->setText("secret");
    field->setSelectedRange(TextRange { 0, 6 });
    EXPECT_TRUE(field->canPerformAction(EditAction::copy, nullptr));
    EXPECT_TRUE(field->canPerformAction(EditAction::paste, nullptr));
    EXPECT_FALSE(field->canPerformAction("toggleBoldface:", nullptr));
    field->setSecureTextEntry(true);
    EXPECT_FALSE(field->canPerformAction(EditAction::copy, nullptr));
    EXPECT_FALSE(field->canPerformAction(EditAction::cut, nullptr));

    // A refusing subclass: the key command does nothing and the delegate never hears of it.
    auto refusing = std::make_shared<PasteOnlyField>(Rect(0, 0, 100, 30));
    refusing->setDelegate(delegate);
    refusing->setText("abc");
    refusing->setSelectedRange(TextRange { 0, 3 });
    QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    // sendEvent delivers before it returns, so the text can be checked at once. With all of "abc"
    // selected, a cut that worked would leave nothing.
    QCoreApplication::sendEvent(refusing->widget(), &cut);
    EXPECT_EQ(refusing->text(), "abc");
    EXPECT_TRUE(delegate->changes.empty());
    // The selection 0..3 is still in place, so the Z replaces all of "abc".
    EXPECT_TRUE(ControlDriver::paste(*refusing, "Z"));
    EXPECT_EQ(refusing->text(), "Z");
}

TEST_F(TextFieldTest, SideViewsAlwaysShownKeepTheTextClear)
{
    auto padding = std::make_shared<View>(Rect(0, 0, 6, 40));
    field->setLeftView(padding);
    field->setLeftViewMode(TextFieldViewMode::always);
    EXPECT_FALSE(padding->isHidden());
    EXPECT_EQ(padding->superview(), field.get());
    // The margin equals the width of the side view, 6 here and 3 after the swap. The cast relies
    // on the field's widget being a QLineEdit.
    EXPECT_EQ(static_cast<QLineEdit*>(field->widget())->textMargins().left(), 6);

    auto replacement = std::make_shared<View>(Rect(0, 0, 3, 40));
    field->setLeftView(replacement);
    EXPECT_EQ(padding->superview(), nullptr);
    EXPECT_EQ(static_cast<QLineEdit*>(field->widget())->textMargins().left(), 3);
}

} // namespace
