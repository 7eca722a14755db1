/*
 * Checks which edit-menu actions the kit's text fields offer and how padding is attached to a
 * field. TextField keeps an allowed and a refused list; assigning a non-empty one clears the
 * other, and canPerformAction asks the allowed list, then the refused list, then the platform
 * field. CustomUITextField refuses a fixed set instead. Actions travel as selector strings ending
 * in a colon, which selector() derives from the enum.
 */
#include "checkout/kit/CustomUITextField.h"
#include "checkout/kit/TextField.h"
#include "checkout/kit/TextFieldPadding.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tarnwick;
using Action = ResponderStandardEditActions;

namespace {

// The enum says deleteAction because delete is a C++ keyword, yet the string must be the
// platform's plain "delete:".
TEST(ResponderStandardEditActions, EachCaseStandsForItsPlatformAction)
{
    EXPECT_STREQ(selector(Action::cut), "cut:");
    EXPECT_STREQ(selector(Action::deleteAction), "delete:");
    EXPECT_STREQ(selector(Action::makeTextWritingDirectionRightToLeft), "makeTextWritingDirectionRightToLeft:");
    EXPECT_STREQ(selector(Action::decreaseSize), "decreaseSize:");
}

class EditMenuTest : public ::testing::Test {
protected:
    // A field whose own answers differ by action: with text but no selection it offers select, not copy.
    std::shared_ptr<TextField> makeField() const
    {
        auto field = std::make_shared<TextField>(platform::Rect(0, 0, 200, 40));
        field->setText("4111");
        return field;
    }
    // The qualified call skips virtual dispatch, so it gives the platform field's answer even when
    // the field is a TextField with lists set.
    static bool base(const platform::TextField& field, const char* action)
    {
        return field.platform::TextField::canPerformAction(action, nullptr);
    }
};

TEST_F(EditMenuTest, ListsDecideInTheOrderAllowedRefusedBase)
{
    struct Case {
        const char* name;
        std::vector<Action> allowed;
        std::vector<Action> refused;
        std::vector<std::pair<const char*, bool>> answers; // nothing given: the base field's answer
    };
    // In the first row, actions off the refused list come out true, even a name the enum does not
    // know. In the second, the allowed list is exhaustive: "select:" is false although the field
    // has text to select.
    const Case cases[] = {
        { "refuses copy cut paste", {}, { Action::copy, Action::cut, Action::paste },
            { { "copy:", false }, { "cut:", false }, { "paste:", false }, { "select:", true }, { "toggleBoldface:", true },
                { "someOtherAction:", true } } },
        { "allows paste only", { Action::paste }, {},
            { { "paste:", true }, { "copy:", false }, { "select:", false }, { "someOtherAction:", false } } },
    };
    for (const auto& item : cases) {
        const auto field = makeField();
        // In both rows one list is empty, and assigning an empty list leaves the other as it was,
        // so these two calls do not undo each other.
        field->setAllowedActions(item.allowed);
        field->setNotAllowedActions(item.refused);
        for (const auto& [action, expected] : item.answers)
            EXPECT_EQ(field->canPerformAction(action, nullptr), expected) << item.name << ": " << action;
    }
    // The refused list answers true even where the field itself would refuse.
    const auto field = makeField();
    // There is text but no selection, so the platform field has nothing to copy. Refusing paste
    // then makes copy available, because copy is not on the refused list.
    EXPECT_FALSE(base(*field, "copy:"));
    field->setNotAllowedActions({ Action::paste });
    EXPECT_TRUE(field->canPerformAction("copy:", nullptr));
}

TEST_F(EditMenuTest, TheListAssignedLastWins)
{
    struct Case {
        const char* name;
        std::vector<std::pair<bool, std::vector<Action>>> assignments; // (allowed list?, actions) in order
        std::vector<Action> allowedAfter;
        std::vector<Action> refusedAfter;
        bool copy;
        bool paste;
    };
    // The first two rows give the same answers for different reasons. With {paste} allowed, copy
    // is false because it is not listed; with {copy} refused, paste is true because it is not
    // listed. That is why the lists themselves are compared too. The last two rows show that an
    // empty assignment clears nothing on the other side.
    const Case cases[] = {
        { "refused then allowed", { { false, { Action::copy } }, { true, { Action::paste } } }, { Action::paste }, {}, false, true },
        { "allowed then refused", { { true, { Action::paste } }, { false, { Action::copy } } }, {}, { Action::copy }, false, true },
        { "empty allowed keeps refused", { { false, { Action::copy } }, { true, {} } }, {}, { Action::copy }, false, true },
        { "empty refused keeps allowed", { { true, { Action::paste } }, { false, {} } }, { Action::paste }, {}, false, true },
    };
    for (const auto& item : cases) {
        const auto field = makeField();
        // Replayed through the setters in order, since the order decides which list is left.
        for (const auto& [allowedList, actions] : item.assignments) {
            if (allowedList)
                field->setAllowedActions(actions);
            else
                field->setNotAllowedActions(actions);
        }
        EXPECT_EQ(field->allowedActions(), item.allowedAfter) << item.name;
        EXPECT_EQ(field->notAllowedActions(), item.refusedAfter) << item.name;
        EXPECT_EQ(field->canPerformAction("copy:", nullptr), item.copy) << item.name;
        EXPECT_EQ(field->canPerformAction("paste:", nullptr), item.paste) << item.name;
    }
}

TEST_F(EditMenuTest, WithBothListsEmptyTheFieldAnswersItself)
{
    const auto field = makeField();
    // Selects the first two characters, so the comparison covers a field with something to copy
    // and cut, unlike the bare one from makeField.
    field->setSelectedRange({ 0, 2 });
    for (const char* action : { "copy:", "cut:", "paste:", "select:", "selectAll:", "delete:", "toggleBoldface:" })
        EXPECT_EQ(field->canPerformAction(action, nullptr), base(*field, action)) << action;
}

TEST(CustomUITextField, RefusesTheSixEditActionsAndLeavesTheRestToTheField)
{
    CustomUITextField field(platform::Rect(0, 0, 200, 40));
    field.setText("4111 1111");
    // With text selected, copy and cut cannot be refused merely for lack of a selection; the
    // refusal has to come from the class.
    field.setSelectedRange({ 0, 4 });
    for (const char* action : { "select:", "selectAll:", "cut:", "copy:", "paste:", "delete:" })
        EXPECT_FALSE(field.canPerformAction(action, nullptr)) << action;
    // Compared with the platform field's own answer instead of a fixed value, as these actions are
    // just passed on.
    for (const char* action : { "toggleBoldface:", "increaseSize:" })
        EXPECT_EQ(field.canPerformAction(action, nullptr), field.platform::TextField::canPerformAction(action, nullptr)) << action;
}

TEST(TextFieldPadding, AnEmptyAlwaysShownViewOfTheWidthAndTheFieldsHeight)
{
    auto field = std::make_shared<platform::TextField>(platform::Rect(0, 0, 200, 40));
    // The helper works on a plain platform field. The 40 in the expected size is the field's
    // height; the caller gives the width alone.
    TextFieldPadding::setLeftPaddingPoints(*field, 6);
    const auto first = field->leftView();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame().size, (platform::Size { 6, 40 }));
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(field->leftViewMode(), platform::TextFieldViewMode::always);

    // A second call puts in a new view of the new width, so padding is replaced, not added up: 3
    // points, not 9.
    TextFieldPadding::setLeftPaddingPoints(*field, 3);
    ASSERT_TRUE(field->leftView());
    EXPECT_NE(field->leftView(), first);
    EXPECT_EQ(field->leftView()->frame().size, (platform::Size { 3, 40 }));

    TextFieldPadding::setRightPaddingPoints(*field, 8);
    ASSERT_TRUE(field->rightView());
    EXPECT_EQ(field->rightView()->frame().size, (platform::Size { 8, 40 }));
    EXPECT_EQ(field->rightViewMode(), platform::TextFieldViewMode::always);
}

} // namespace
