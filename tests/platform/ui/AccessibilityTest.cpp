/*
 * Checks what assistive technology is told about the platform's views, by asking Qt's
 * accessibility interface of each view's widget for its role, name, state, description and
 * children. Small helpers turn a view into those answers or perform its press action, so the tests
 * compare what a screen reader would get and not the views' own getters. Interfaces are queried
 * again or kept across changes, and a kept one must report the new state. Where a press or click
 * is involved, the tests also count the taps or selections that result.
 */
#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// What a screen reader would announce first, copied out of the interface so that it can be
// compared after the query.
struct Seen {
    QAccessible::Role role;
    std::string name;
};

Seen seen(const View& view)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.widget());
    // A view without an interface yields a name that no view has, so the comparison fails with a
    // readable message instead of crashing.
    if (!face)
        return { QAccessible::NoRole, "<no interface>" };
    return { face->role(), face->text(QAccessible::Name).toStdString() };
}

// Both halves are checked even if the first fails; the expected name labels a role mismatch, since
// a role alone prints as a number.
void expectSeen(const View& view, QAccessible::Role role, const std::string& name)
{
    const Seen got = seen(view);
    EXPECT_EQ(got.role, role) << name;
    EXPECT_EQ(got.name, name);
}

// May be null for a widget without an interface; callers either assert on it or rely on the view
// having one.
QAccessibleInterface* faceOf(const View& view) { return QAccessible::queryAccessibleInterface(view.widget()); }

// The objects the accessibility layer lists under `view`.
std::vector<QObject*> childrenSeen(const View& view)
{
    std::vector<QObject*> found;
    QAccessibleInterface* face = faceOf(view);
    // Only direct children are listed; a view nested deeper is not found here.
    for (int i = 0; i < face->childCount(); ++i)
        found.push_back(face->child(i)->object());
    return found;
}

bool listed(const View& parent, const View& child)
{
    // Kept in a local because childrenSeen returns by value: begin and end must come from the same
    // vector.
    const auto all = childrenSeen(parent);
    return std::find(all.begin(), all.end(), child.widget()) != all.end();
}

// Presses the view as assistive technology would, through its action interface and not with a
// mouse event. False means that no press is offered, and then nothing is triggered; true says only
// that the press was sent, so callers check its effect themselves.
bool press(const View& view)
{
    auto* actions = QAccessible::queryAccessibleInterface(view.widget())->actionInterface();
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// One bank tile: a logo and the bank's name under it.
class Banks : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int numberOfItemsInSection(CollectionView&, int) override { return 1; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override
    {
        // The identifier must be the one the test registers on the grid before it reloads.
        auto cell = view.dequeueReusableCell("bank", path);
        auto logo = std::make_shared<ImageView>(Rect(30, 0, 40, 40));
        // The logo gets no accessibility label, so the tile's name can come from the text below it
        // alone.
        logo->setImage(Image::named("imgBack"));
        auto name = std::make_shared<Label>(Rect(0, 50, 100, 20));
        name->setText("Harbour Bank");
        cell->contentView().addSubview(logo);
        cell->contentView().addSubview(name);
        return cell;
    }
    // Keeps the paths in order, repeats included, so a press that selected twice would show up as
    // two entries.
    void didSelectItemAt(CollectionView&, const IndexPath& path) override { selected.push_back(path); }
    std::vector<IndexPath> selected;
};

class AccessibilityTest : public UiTestFixture { };

TEST_F(AccessibilityTest, ControlsNameThemselvesByWhatTheyShow)
{
    auto pay = std::make_shared<Button>(Rect(0, 0, 100, 44));
    pay->setTitle("Pay");
    // No label was set, so the title alone supplies the name.
    expectSeen(*pay, QAccessible::Button, "Pay");

    auto imageOnly = std::make_shared<Button>(Rect(0, 0, 30, 30));
    imageOnly->setImage(Image::named("imgBack"));
    expectSeen(*imageOnly, QAccessible::Button, ""); // never the picture's file name
    imageOnly->setAccessibilityLabel("Back");
    expectSeen(*imageOnly, QAccessible::Button, "Back");

    auto label = std::make_shared<Label>();
    label->setText("Amount payable");
    expectSeen(*label, QAccessible::StaticText, "Amount payable");

    auto logo = std::make_shared<ImageView>(Image::named("imgBack"));
    // A picture without a label keeps its role but has an empty name.
    expectSeen(*logo, QAccessible::Graphic, "");
    logo->setAccessibilityLabel("Harbour Bank logo");
    expectSeen(*logo, QAccessible::Graphic, "Harbour Bank logo");

    auto back = std::make_shared<View>(Rect(0, 0, 40, 40));
    // Before it has a recognizer the view is a mere group; adding the tap recognizer below is what
    // turns it into a button.
    expectSeen(*back, QAccessible::Grouping, "");
    back->addGestureRecognizer(std::make_shared<TapGestureRecognizer>());
    auto arrow = std::make_shared<ImageView>(Image::named("imgBack"));
    back->addSubview(arrow);
    // The arrow is already inside but has no label yet, so the button has nothing to be named by.
    expectSeen(*back, QAccessible::Button, "");
    arrow->setAccessibilityLabel("Back");
    expectSeen(*back, QAccessible::Button, "Back"); // a tappable view reads as what its pictures mean
}

TEST_F(AccessibilityTest, AFieldIsNamedByItsPlaceholderAndKeepsASecretSecret)
{
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 40));
    field->setPlaceholder("Card number");
    field->setSecureTextEntry(true);
    field->setText("4111111111111111");
    // The same interface is kept through the label change below, which shows that the name is
    // worked out at each query and not stored with the interface.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field->widget());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Card number");
    // Searches for the first four digits and not the whole number, so a value that is only partly
    // masked fails too.
    EXPECT_EQ(face->text(QAccessible::Value).toStdString().find("4111"), std::string::npos);
    // A label set by the screen wins over the placeholder, which named the field until now.
    field->setAccessibilityLabel("Debit card number");
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Debit card number");
}

TEST_F(AccessibilityTest, TilesReadAsTheirTextAndTheirPressIsATap)
{
    auto banks = std::make_shared<Banks>();
    auto grid = std::make_shared<CollectionView>(Rect(0, 0, 300, 100));
    grid->setItemSize(Size { 100, 80 });
    // The cell type, data source and delegate are all in place before reloadData, which asks the
    // source for its cells.
    grid->registerCell("bank", [] { return std::make_shared<CollectionViewCell>(); });
    grid->setDataSource(banks);
    grid->setDelegate(banks);
    grid->reloadData();
    expectSeen(*grid, QAccessible::List, "");
    const auto tile = grid->cellForItem(IndexPath::forItem(0, 0));
    expectSeen(*tile, QAccessible::ListItem, "Harbour Bank");
    // The press has to arrive as a selection at the delegate, with the tile's own path, exactly
    // once.
    EXPECT_TRUE(press(*tile));
    EXPECT_EQ(banks->selected, (std::vector<IndexPath> { IndexPath::forItem(0, 0) }));

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tile->widget());
    // Asserted, not just expected, since the next line reads child 0.
    ASSERT_EQ(face->childCount(), 1) << "the content view; no layer or focus widgets";
    EXPECT_EQ(face->child(0)->object(), tile->contentView().widget());
}

TEST_F(AccessibilityTest, ADisabledButtonSaysSoAndCannotBePressed)
{
    int taps = 0;
    auto pay = std::make_shared<Button>(Rect(0, 0, 100, 44));
    pay->setTitle("Pay");
    pay->addAction("pay", [&taps](Control&) { ++taps; });
    // Fetched while the button is enabled and read again after setEnabled(false), so the state
    // must follow the control.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pay->widget());
    EXPECT_TRUE(face->state().focusable);
    EXPECT_TRUE(press(*pay));
    pay->setEnabled(false);
    EXPECT_TRUE(face->state().disabled);
    // press returns false because a disabled button offers no press action. The action is
    // therefore not run again and the count stays at 1 from the press before.
    EXPECT_FALSE(press(*pay));
    EXPECT_EQ(taps, 1);
}

TEST_F(AccessibilityTest, ScreensSayWhatAViewIsAndWhichStateItIsIn)
{
    // One view and all that its interface should say. The three flags are given for each case, so
    // a state that appears where it should not is caught as well as one that is missing.
    struct Case {
        const char* what;
        // A factory and not a finished view: each view is built when its turn comes in the loop
        // and lives until its checks are done.
        std::function<std::shared_ptr<View>()> make;
        QAccessible::Role role;
        // Serves as the view's expected name; the text in `what` only labels a failure.
        std::string name;
        bool checkable, checked, selected;
        std::string description;
    };
    // The title is the only source of the button's name, so the name must survive a change of
    // role.
    const auto titled = [](const std::string& title) {
        auto button = std::make_shared<Button>(Rect(0, 0, 200, 30));
        button->setTitle(title);
        return button;
    };
    // A row reads as its text, also where its list takes no taps.
    const auto row = [](const std::string& text) {
        auto cell = std::make_shared<TableViewCell>("row");
        cell->setFrame(Rect(0, 0, 300, 44));
        cell->textLabel().setText(text);
        return cell;
    };
    // The cases come in contrasting groups. A check box or radio button can be checked even when
    // no state was set, as the choice not chosen shows. A list row can be checked only once its
    // screen has called setAccessibilitySelected, and calling it with false still marks it:
    // checkable but not checked, unlike the untouched row, which has none of the three flags. A
    // plain button ignores a check state, as its role has none.
    const Case cases[] = {
        { "a button that is a check box, ticked",
            [&] {
                auto box = titled("Save this card");
                box->setAccessibilityRole(AccessibilityRole::checkBox);
                box->setAccessibilityChecked(true);
                return box;
            },
            QAccessible::CheckBox, "Save this card", true, true, false, "" },
        { "a check box not ticked, or ticked and cleared again",
            [&] {
                auto box = titled("My card has no CVV");
                box->setAccessibilityRole(AccessibilityRole::checkBox);
                box->setAccessibilityChecked(true);
                box->setAccessibilityChecked(false);
                return box;
            },
            QAccessible::CheckBox, "My card has no CVV", true, false, false, "" },
        { "a row that is the chosen radio choice",
            [&] {
                auto choice = row("Changed my mind");
                choice->setAccessibilityRole(AccessibilityRole::radioButton);
                choice->setAccessibilityChecked(true);
                return choice;
            },
            QAccessible::RadioButton, "Changed my mind", true, true, false, "" },
        { "a radio choice not chosen",
            [&] {
                auto choice = row("Any other reason");
                choice->setAccessibilityRole(AccessibilityRole::radioButton);
                return choice;
            },
            QAccessible::RadioButton, "Any other reason", true, false, false, "" },
        { "the chosen row of a list, marked by its screen: a check list's checked item",
            [&] {
                auto chosen = row("4111 XXXX XXXX 1111");
                chosen->setAccessibilitySelected(true);
                return chosen;
            },
            QAccessible::ListItem, "4111 XXXX XXXX 1111", true, true, true, "" },
        { "a row its screen marks not chosen",
            [&] {
                auto other = row("3782 XXXXXX X0005");
                other->setAccessibilitySelected(false);
                return other;
            },
            QAccessible::ListItem, "3782 XXXXXX X0005", true, false, false, "" },
        { "a row the screen did not mark",
            [&] { return row("5555 XXXX XXXX 4444"); },
            QAccessible::ListItem, "5555 XXXX XXXX 4444", false, false, false, "" },
        { "a box that is an alert, described by its message",
            [&] {
                auto box = std::make_shared<View>(Rect(0, 0, 270, 120));
                box->setAccessibilityRole(AccessibilityRole::alert);
                box->setAccessibilityLabel("Remove card");
                box->setAccessibilityDescription("Do you really want to remove card?");
                return box;
            },
            QAccessible::AlertMessage, "Remove card", false, false, false, "Do you really want to remove card?" },
        { "a check state told to a plain button means nothing",
            [&] {
                auto pay = titled("Pay");
                pay->setAccessibilityChecked(true);
                return pay;
            },
            QAccessible::Button, "Pay", false, false, false, "" },
    };
    for (const auto& c : cases) {
        // Holds the view for the whole pass, because the interface belongs to its widget and is of
        // no use after it.
        const auto view = c.make();
        QAccessibleInterface* face = faceOf(*view);
        // Ends the test on a null interface, which the checks below would dereference.
        ASSERT_NE(face, nullptr) << c.what;
        EXPECT_EQ(face->role(), c.role) << c.what;
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), c.name) << c.what;
        // The state's flags are one-bit fields, so they are turned into bool to compare with the
        // table.
        EXPECT_EQ(bool(face->state().checkable), c.checkable) << c.what;
        EXPECT_EQ(bool(face->state().checked), c.checked) << c.what;
        EXPECT_EQ(bool(face->state().selected), c.selected) << c.what;
        EXPECT_EQ(face->text(QAccessible::Description).toStdString(), c.description) << c.what;
    }
}

TEST_F(AccessibilityTest, ALabelBesideAControlNamesItAndAClickOnItIsAClickOnTheControl)
{
    auto form = std::make_shared<View>(Rect(0, 0, 375, 200));
    // The form joins the view tree of a shown window before any click is sent to it.
    driver.show(make("form"))->rootViewController()->view()->addSubview(form);
    int ticks = 0;
    // Has a picture and no title, so a name can reach it only through the label attached below.
    auto box = std::make_shared<Button>(Rect(10, 10, 26, 26));
    box->setImage(Image::named("checkbox_uncheck"));
    box->setAccessibilityRole(AccessibilityRole::checkBox);
    // Both buttons in this test count into the same variable, so the expected numbers run on: 1
    // and 2 for the box, then 3 for the second button.
    box->addAction("tick", [&ticks](Control&) { ++ticks; });
    auto words = std::make_shared<Label>(Rect(44, 10, 300, 26));
    words->setText("Save this card for faster payments");
    form->addSubview(box);
    form->addSubview(words);
    // One call has several effects, checked in turn below: the label's words name the box, the
    // label leaves the list of children and the focus order, and clicks on it go to the box.
    box->attachLabel(words);

    expectSeen(*box, QAccessible::CheckBox, "Save this card for faster payments");
    // Were the label still listed, a screen reader would speak the same words twice.
    EXPECT_FALSE(listed(*form, *words)) << "its words are read once, as the box's name";
    EXPECT_TRUE(listed(*form, *box));
    EXPECT_FALSE(words->canBecomeFocused()) << "one Tab stop: the box";
    EXPECT_FALSE(faceOf(*words)->state().focusable);
    // The link can also be followed backwards, from the label to the control it names.
    EXPECT_EQ(words->labelledView(), box.get());

    InputDriver::click(*words);
    EXPECT_EQ(ticks, 1) << "a click on the words ticks the box";
    // The box must still react to a direct click, and only once, so the count goes from 1 to 2.
    InputDriver::click(*box);
    EXPECT_EQ(ticks, 2);

    // A tick drawn apart from a button's words: the button keeps its title as name, and the tick ticks.
    auto noCvv = std::make_shared<Button>(Rect(150, 60, 150, 36));
    noCvv->setTitle("My card has no CVV");
    noCvv->addAction("tick", [&ticks](Control&) { ++ticks; });
    auto tick = std::make_shared<ImageView>(Rect(128, 68, 20, 20));
    tick->setImage(Image::named("checkbox_uncheck"));
    form->addSubview(tick);
    form->addSubview(noCvv);
    // Here the attached view is a picture without a label. It has no words to offer, so the title
    // stays the name, while the click is still passed on.
    noCvv->attachLabel(tick);
    expectSeen(*noCvv, QAccessible::Button, "My card has no CVV");
    InputDriver::click(*tick);
    EXPECT_EQ(ticks, 3) << "a click on the tick is a click on its button";
    EXPECT_FALSE(tick->canBecomeFocused());
}

TEST_F(AccessibilityTest, PicturesAreReadByMeaningAndThoseWithoutOneAreLeftOut)
{
    // Two pictures in the same panel differ only in having a label, so the label alone decides
    // which one is listed.
    auto panel = std::make_shared<View>(Rect(0, 0, 300, 60));
    auto decoration = std::make_shared<ImageView>(Image::named("radioUnselect"));
    auto brand = std::make_shared<ImageView>(Image::named("visa"));
    brand->setAccessibilityLabel("Visa");
    panel->addSubview(decoration);
    panel->addSubview(brand);
    EXPECT_FALSE(listed(*panel, *decoration)) << "a picture that only decorates";
    EXPECT_TRUE(listed(*panel, *brand));
    expectSeen(*brand, QAccessible::Graphic, "Visa");
    // Left out of its parent's list, the picture still answers when asked directly, as a graphic
    // with an empty name.
    expectSeen(*decoration, QAccessible::Graphic, "");
}

TEST_F(AccessibilityTest, TheWindowIsNamedByItsTitleAndAnAlertByItsTitleAndMessage)
{
    const auto root = make("root");
    const auto window = driver.show(root);
    // Set after the window is shown, so the name must follow a later change of title.
    window->setTitle("Sample Book Store - order 42");
    expectSeen(*window, QAccessible::Window, "Sample Book Store - order 42");

    auto alert = std::make_shared<AlertController>("Remove card", "Do you really want to remove card?");
    alert->addAction(std::make_shared<AlertAction>("OK", AlertActionStyle::defaultStyle));
    root->present(alert, false);
    // Lets the work queued by the presentation finish before the alert's views are read.
    time->runUntilIdle();
    // The alert's view holds more than the box, so the box is found by its role among the direct
    // children.
    QAccessibleInterface* box = nullptr;
    QAccessibleInterface* face = faceOf(*alert->view());
    // The search stops at the first match. Without the test on box, a later child of another role
    // would set it back to null.
    for (int i = 0; i < face->childCount() && !box; ++i)
        box = face->child(i)->role() == QAccessible::AlertMessage ? face->child(i) : nullptr;
    ASSERT_NE(box, nullptr) << "the alert's box is an alert";
    // Title and message stay apart: the title is the name and the message the description, so
    // neither is spoken as part of the other.
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), "Remove card");
    EXPECT_EQ(box->text(QAccessible::Description).toStdString(), "Do you really want to remove card?");
}

} // namespace
