/*
 * Drives a whole screen by keyboard alone and checks where the focus goes and what each key sets
 * off. The fixture shows a navigation controller in a window and pushes a PayScreen, which starts
 * with the focus on its back control; each test then sends Tab, Enter, Space, Escape or text
 * through InputDriver. The screen's delegate methods and button actions all append to one log, so
 * a comparison with it proves both what happened and in which order. Tests count Tab presses from
 * the back control, so the number of presses depends on the vertical position of every view they
 * add.
 */
#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QWidget>
#include <Qt>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

// A pushed screen as the checkout builds one: a back control at the left of the bar (a view with a tap
// recogniser), three tiles in a line, a text field, a disabled and a hidden button, and "Pay" at the
// bottom. What the customer sets off is written into `log`.
class PayScreen : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate, public TextFieldDelegate {
public:
    void viewDidLoad() override
    {
        // shared_from_this needs an object already owned by a shared_ptr, so the screen has to be
        // created with make_shared, as the fixture does.
        auto self = std::static_pointer_cast<PayScreen>(shared_from_this());
        auto back = std::make_shared<View>(Rect(0, 0, 40, 40));
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->addTarget(self, "btnBackNav:", [this](TapGestureRecognizer&) { log.push_back("back"); });
        back->addGestureRecognizer(tap);
        navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(back));

        // Three tiles of 100 take 300 of the 375 points, which leaves them on one line and makes
        // left to right the order among them.
        tiles = std::make_shared<CollectionView>(Rect(0, 100, 375, 100));
        tiles->setItemSize(Size { 100, 100 });
        tiles->registerCell("tile", [] { return std::make_shared<CollectionViewCell>(); });
        tiles->setDataSource(self);
        tiles->setDelegate(self);
        field = std::make_shared<TextField>(Rect(20, 250, 300, 40));
        field->setDelegate(self);
        // The disabled and the hidden button lie between the field and "Pay", so a Tab order that
        // failed to skip them would stop there and shift every later count.
        disabled = std::make_shared<Button>(Rect(20, 320, 300, 40));
        disabled->setEnabled(false);
        hidden = std::make_shared<Button>(Rect(20, 380, 300, 40));
        hidden->setHidden(true);
        pay = std::make_shared<Button>(Rect(20, 600, 300, 44));
        pay->addAction("btnPay:", [this](Control&) { log.push_back("pay"); });
        // The parts are added from the bottom up, "Pay" first and the tiles last. A Tab order
        // taken from the order of the subviews would come out reversed, so the tests pass only if
        // positions decide.
        for (const auto& part : std::vector<std::shared_ptr<View>> { pay, hidden, disabled, field, tiles })
            view()->addSubview(part);
    }

    int numberOfItemsInSection(CollectionView&, int) override { return 3; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override
    {
        return view.dequeueReusableCell("tile", path);
    }
    void didSelectItemAt(CollectionView&, const IndexPath& path) override { log.push_back("tile " + std::to_string(path.item())); }

    // The comma operator logs the question first and then gives true, so editing may begin.
    bool textFieldShouldBeginEditing(TextField&) override { return log.push_back("shouldBegin"), true; }
    void textFieldDidEndEditing(TextField&) override { log.push_back("didEnd"); }
    bool shouldChangeCharactersIn(TextField&, TextRange, const std::string& replacement) override
    {
        log.push_back("change " + replacement);
        // Refusing "x" gives the tests an edit that is asked about, and logged, but never reaches
        // the text.
        return replacement != "x";
    }

    std::vector<std::string> log;
    // These stay null until viewDidLoad has run, so tests may use them only after the push in
    // SetUp.
    std::shared_ptr<CollectionView> tiles;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Button> disabled;
    std::shared_ptr<Button> hidden;
    std::shared_ptr<Button> pay;
};

class KeyboardTest : public UiTestFixture {
protected:
    // The order matters: Qt gives keyboard focus only in an active window, so the window is
    // activated and its events are handled before the screen is pushed. Running until idle then
    // lets the push settle, and each test begins with the focus on the back control.
    void SetUp() override
    {
        window = driver.show(navigation);
        window->widget()->activateWindow();
        QCoreApplication::processEvents();
        navigation->pushViewController(screen, false);
        time->runUntilIdle();
    }

    // Valid only while the left bar item is set; a test that clears the item must not call this
    // afterwards.
    View& back() const { return *screen->navigationItem().leftBarButtonItem()->customView(); }
    // The cell is looked up on each call, so after a reload this gives the cell that stands at the
    // index now, not the earlier one. The item must have a cell, since the result is dereferenced.
    View& tile(int item) const { return *screen->tiles->cellForItem(IndexPath::forItem(item, 0)); }
    // The views that get the focus, Tab after Tab.
    std::vector<View*> tabbing(int times, bool forward = true)
    {
        std::vector<View*> reached;
        for (int i = 0; i < times; ++i) {
            forward ? InputDriver::tab(*window) : InputDriver::backtab(*window);
            // The view is noted after each key press, so the one that had the focus at the start
            // is not in the list. It is a null pointer when nothing has the focus.
            reached.push_back(InputDriver::focusedView().get());
        }
        return reached;
    }

    std::shared_ptr<ViewController> root = make("root");
    // Members are initialised in the order they are declared, so root has to stand above the
    // controller that is built from it.
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(root);
    std::shared_ptr<PayScreen> screen = std::make_shared<PayScreen>();
    std::shared_ptr<Window> window;
};

TEST_F(KeyboardTest, TabVisitsEveryTappableControlInReadingOrderAndMarksIt)
{
    EXPECT_EQ(InputDriver::focusedView().get(), &back()) << "a pushed screen starts on its first control";
    // Six presses pass the five other stops and come round to the back control, which is where the
    // backward run below sets out.
    const std::vector<View*> forward { &tile(0), &tile(1), &tile(2), screen->field.get(), screen->pay.get(), &back() };
    EXPECT_EQ(tabbing(6), forward) << "top to bottom, left to right, skipping what is disabled or hidden; then round";

    const std::vector<View*> backward { screen->pay.get(), screen->field.get(), &tile(2) };
    EXPECT_EQ(tabbing(3, false), backward);

    EXPECT_FALSE(InputDriver::showsFocusMark(tile(1)));
    // The backward run ended on tile 2, so one step back reaches tile 1, and two steps forward
    // from there reach the field.
    InputDriver::backtab(*window);
    EXPECT_TRUE(InputDriver::showsFocusMark(tile(1)));
    InputDriver::tab(*window, 2);
    EXPECT_FALSE(InputDriver::showsFocusMark(*screen->field)) << "a field shows its caret";
    EXPECT_FALSE(InputDriver::showsFocusMark(tile(1)));
}

TEST_F(KeyboardTest, SpaceAndEnterActivateTheFocusedControl)
{
    // The back control only logs and does not pop, so the screen is still there for the keys that
    // follow.
    InputDriver::key(*window, Qt::Key_Return);
    InputDriver::tab(*window, 2);
    InputDriver::key(*window, Qt::Key_Space);
    // From tile 1 this passes tile 2, enters the field and leaves it for "Pay"; the passage
    // through the field is what logs "shouldBegin" and "didEnd".
    InputDriver::tab(*window, 3);
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so each has to be tried
    // for itself.
    InputDriver::key(*window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(screen->log, (std::vector<std::string> { "back", "tile 1", "shouldBegin", "didEnd", "pay" }));
}

TEST_F(KeyboardTest, ATabbedIntoFieldKeepsTheDelegatePathForEveryEdit)
{
    InputDriver::tab(*window, 4);
    ASSERT_TRUE(screen->field->isFirstResponder());
    // Each character is put to the delegate on its own: "a" is taken, "x" refused, "b" taken. The
    // refusal must not stop the typing that follows.
    InputDriver::type(*window, "axb");
    EXPECT_EQ(screen->field->text(), "ab");
    InputDriver::tab(*window);
    EXPECT_FALSE(screen->field->isFirstResponder()) << "tabbing away ends the editing";
    EXPECT_EQ(screen->log, (std::vector<std::string> { "shouldBegin", "change a", "change x", "change b", "didEnd" }));
}

TEST_F(KeyboardTest, EscapeOnAPushedScreenTakesTheRoadOfItsBackControl)
{
    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_EQ(screen->log, (std::vector<std::string> { "back" }));
    EXPECT_EQ(navigation->topViewController(), screen) << "the screen's own back action decides";

    // With the custom item gone and the bar's own button allowed, Escape has to find the other
    // kind of back control. back() can't be used from here on.
    screen->navigationItem().setLeftBarButtonItem(nullptr);
    screen->navigationItem().setHidesBackButton(false);
    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_EQ(navigation->topViewController(), root) << "the bar's back button pops";

    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_EQ(navigation->topViewController(), root) << "the root has no back control";
    // False tells the caller that nothing took the Escape.
    EXPECT_FALSE(window->performEscape());
}

TEST_F(KeyboardTest, EscapeAnswersAnAlertWithItsCancelStyleAction)
{
    std::vector<std::string> answers;
    // The alert's actions write to answers by reference, and the alert is returned so that the
    // test can tell whether the very same one is still shown.
    const auto ask = [&](bool withCancel) {
        auto alert = std::make_shared<AlertController>("Leave the bank page?", std::nullopt);
        alert->addAction(std::make_shared<AlertAction>("Yes", AlertActionStyle::defaultStyle, [&](AlertAction&) { answers.push_back("Yes"); }));
        if (withCancel)
            alert->addAction(std::make_shared<AlertAction>("No", AlertActionStyle::cancel, [&](AlertAction&) { answers.push_back("No"); }));
        screen->present(alert, true);
        return alert;
    };
    ask(true);
    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_EQ(answers, (std::vector<std::string> { "No" }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(screen->log.empty()) << "the screen under the alert heard nothing";

    const auto alert = ask(false);
    InputDriver::key(*window, Qt::Key_Escape);
    // The list is not cleared between the alerts, so the one entry is still the "No" from the
    // first and the second has given no answer.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(navigation->presentedViewController(), alert) << "without a cancel-style action it waits for an answer";
}

TEST_F(KeyboardTest, TabWithAnAlertShownStaysOnTheAlert)
{
    auto alert = std::make_shared<AlertController>("Cancel?", std::nullopt);
    alert->addAction(std::make_shared<AlertAction>("OK", AlertActionStyle::defaultStyle));
    alert->addAction(std::make_shared<AlertAction>("Cancel", AlertActionStyle::cancel));
    screen->present(alert, true);
    // Three presses are more than the alert's two buttons, so the focus has to come round within
    // the alert.
    for (View* reached : tabbing(3)) {
        auto* button = dynamic_cast<Button*>(reached);
        // The cast gives null both for no focus at all and for a view that is not a button. The
        // screen beneath has buttons too, hence the further check that this one belongs to the
        // alert.
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isDescendant(alert->view().get()));
    }
}

class Searcher : public SearchBarDelegate {
public:
    // Notes the text at each press of the search key and leaves the focus in the bar, so a second
    // press can follow without a new Tab.
    void searchBarSearchButtonClicked(SearchBar& bar) override { searches.push_back(bar.text()); }
    std::vector<std::string> searches;
};

TEST_F(KeyboardTest, EnterInASearchBarIsTheSearchKey)
{
    // At y = 450 the bar comes after the field at 250 and before "Pay" at 600, which makes it the
    // fifth stop: three tiles, the field, then the bar.
    auto bar = std::make_shared<SearchBar>(Rect(0, 450, 375, 56));
    auto searcher = std::make_shared<Searcher>();
    bar->setDelegate(searcher);
    screen->view()->addSubview(bar);
    InputDriver::tab(*window, 5);
    ASSERT_TRUE(bar->searchTextField().isFirstResponder());
    InputDriver::type(*window, "hdfc");
    InputDriver::key(*window, Qt::Key_Return);
    InputDriver::key(*window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(searcher->searches, (std::vector<std::string> { "hdfc", "hdfc" }));
}

class ResigningSearcher : public SearchBarDelegate {
public:
    // Gives up the focus from within the callback, so the key press ends with no field being
    // edited.
    void searchBarSearchButtonClicked(SearchBar& bar) override { bar.resignFirstResponder(); }
};

TEST_F(KeyboardTest, TabGoesOnFromASearchFieldThatGaveTheFocusUpOnEnter)
{
    auto bar = std::make_shared<SearchBar>(Rect(0, 450, 375, 56));
    auto searcher = std::make_shared<ResigningSearcher>();
    bar->setDelegate(searcher);
    screen->view()->addSubview(bar);
    InputDriver::tab(*window, 5);
    InputDriver::key(*window, Qt::Key_Return);
    ASSERT_FALSE(bar->searchTextField().isFirstResponder());
    // Although the field is no longer first responder, its place must still be remembered: the
    // next stop after y = 450 is "Pay", and a step back returns to the field.
    InputDriver::tab(*window);
    EXPECT_EQ(InputDriver::focusedView(), screen->pay) << "on from the field, not from the top";
    InputDriver::backtab(*window);
    EXPECT_TRUE(bar->searchTextField().isFirstResponder());
}

TEST_F(KeyboardTest, TheFocusStaysWithItsTileOrRowWhenTheListReloads)
{
    InputDriver::tab(*window);
    ASSERT_EQ(InputDriver::focusedView().get(), &tile(0));
    screen->tiles->reloadData();
    // The reload has to finish before tile(0) is asked for again, as the cell now at that index
    // need not be the one that had the focus.
    time->runUntilIdle();
    EXPECT_EQ(InputDriver::focusedView().get(), &tile(0));
    // One more step shows that the place in the Tab order survived as well, not just the focus.
    InputDriver::tab(*window);
    EXPECT_EQ(InputDriver::focusedView().get(), &tile(1));
}

TEST_F(KeyboardTest, APanelLaidOverControlsTakesThemOutOfTheKeyboardsReach)
{
    // The panel covers y from 90 to 690 of the screen's view, and with that the tiles, the field
    // and "Pay"; the back control sits in the bar, out of its reach.
    auto panel = std::make_shared<View>(Rect(0, 90, 375, 600));
    panel->setHidden(true);
    auto close = std::make_shared<Button>(Rect(20, 20, 300, 44));
    panel->addSubview(close);
    int opened = 0;
    screen->pay->addAction("btnOpen:", [&](Control&) {
        ++opened;
        panel->setHidden(false);
    });
    screen->view()->addSubview(panel);
    // While the panel is hidden its button is no stop, so five presses still lead to "Pay".
    InputDriver::tab(*window, 5);
    ASSERT_EQ(InputDriver::focusedView(), screen->pay);
    // The first key opens the panel over "Pay" itself. Had the second still reached it, opened
    // would be 2.
    InputDriver::key(*window, Qt::Key_Return);
    InputDriver::key(*window, Qt::Key_Space);
    EXPECT_EQ(opened, 1) << "the covered control keeps Qt's focus but no longer hears the keys";
    EXPECT_EQ(tabbing(3), (std::vector<View*> { &back(), close.get(), &back() })) << "only what is not covered";
}

// A control that goes while the keyboard is on it hands the keyboard on to what shows, the screen's first
// stop, rather than to nothing.
TEST_F(KeyboardTest, AControlThatHidesWithTheKeyboardOnItHandsTheKeyboardToWhatShows)
{
    InputDriver::tab(*window, 5);
    ASSERT_EQ(InputDriver::focusedView(), screen->pay);
    // The focus has to move within this call: no key is sent and no time is run before the check.
    screen->pay->setHidden(true);
    EXPECT_EQ(InputDriver::focusedView().get(), &back()) << "the first stop";
}

// A sheet laid over the screen that closes on Escape, as its Close does: the first Escape closes only the
// sheet, wherever in it the keyboard is, and the keyboard goes back to the control that opened it; the
// next takes the screen's back road. A sheet whose Close cannot act now keeps Escape.
TEST_F(KeyboardTest, EscapeClosesASheetLaidOverTheScreenBeforeItsBackRoad)
{
    auto sheet = std::make_shared<View>(Rect(0, 90, 375, 600));
    sheet->setHidden(true);
    auto close = std::make_shared<Button>(Rect(20, 20, 300, 44));
    close->addAction("btnClose:", [&](Control&) {
        screen->log.push_back("close");
        sheet->setHidden(true);
    });
    // Within the sheet the bar begins at y = 80, below Close, which ends at 64, so one Tab leads
    // from Close to the search field.
    auto search = std::make_shared<SearchBar>(Rect(0, 80, 375, 56));
    sheet->addSubview(close);
    sheet->addSubview(search);
    // Names the button that Escape sets off while the sheet shows, so closing by key and closing
    // by button run the same action.
    sheet->setEscapeControl(close);
    screen->pay->addAction("btnOpen:", [&](Control&) { sheet->setHidden(false); });
    screen->view()->addSubview(sheet);

    const struct {
        const char* name;
        int tabs;
        // No Tab is needed for the first case: showing a sheet that has an escape control puts the
        // keyboard on Close.
        View* focused;
    } keyboardIn[] {
        { "on the sheet's Close", 0, close.get() },
        { "in the sheet's search field", 1, &search->searchTextField() },
    };
    for (const auto& in : keyboardIn) {
        SCOPED_TRACE(in.name);
        // Each round starts from "Pay", so that the control to return to is the same one whichever
        // view had the focus before.
        ASSERT_TRUE(screen->pay->takeKeyboardFocus());
        InputDriver::key(*window, Qt::Key_Return);
        ASSERT_FALSE(sheet->isHidden());
        // Return also ran the action that logs "pay"; clearing leaves only what Escape causes.
        screen->log.clear();
        InputDriver::tab(*window, in.tabs);
        ASSERT_EQ(InputDriver::focusedView().get(), in.focused);

        InputDriver::key(*window, Qt::Key_Escape);
        EXPECT_EQ(screen->log, (std::vector<std::string> { "close" }));
        EXPECT_TRUE(sheet->isHidden());
        EXPECT_EQ(InputDriver::focusedView(), screen->pay) << "back on the control that opened the sheet";
    }

    InputDriver::key(*window, Qt::Key_Escape);
    // The log was last cleared in the second round, so it holds that round's "close" followed by
    // this "back".
    EXPECT_EQ(screen->log, (std::vector<std::string> { "close", "back" })) << "with the sheet gone, the back road";

    screen->log.clear();
    sheet->setHidden(false);
    // A disabled Close still claims the key: Escape must not fall through to the screen's back
    // control while the sheet is shown.
    close->setEnabled(false);
    InputDriver::key(*window, Qt::Key_Escape);
    EXPECT_TRUE(screen->log.empty()) << "neither closed nor gone back";
    EXPECT_FALSE(sheet->isHidden());
}

class LongList : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 20; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        return table.dequeueReusableCell("row", path);
    }
};

TEST_F(KeyboardTest, TabReachesRowsThatHaveNotScrolledIntoViewYet)
{
    auto rows = std::make_shared<LongList>();
    // The table fills y from 380 to 580, between the field and "Pay". Its 200 points show four and
    // a half rows of 44, so most of the 20 must scroll in as the focus moves down.
    auto table = std::make_shared<TableView>(Rect(0, 380, 375, 200));
    table->registerCell("row", [] { return std::make_shared<TableViewCell>("row"); });
    table->setDataSource(rows);
    screen->view()->addSubview(table);
    table->reloadData();
    // The rows have to be laid out before the first Tab counts them as stops.
    time->runUntilIdle();
    // Four presses reach the field and 20 more go through the rows, ending on index 19.
    InputDriver::tab(*window, 4 + 20);
    EXPECT_EQ(InputDriver::focusedView(), table->cellForRow(IndexPath::forRow(19, 0)));
    // The content is 20 * 44 = 880 high, so the furthest offset is 880 - 200 = 680.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 20 * 44 - 200) << "the last row scrolled fully into view";
    // From the last row the focus leaves the table for the next control below, rather than going
    // round to the first row.
    InputDriver::tab(*window);
    EXPECT_EQ(InputDriver::focusedView(), screen->pay);
}

} // namespace
