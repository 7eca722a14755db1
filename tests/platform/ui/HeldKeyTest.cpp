#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <QAbstractEventDispatcher>
#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <Qt>
#include <gtest/gtest.h>

#ifdef TARNWICK_X11
#include <xcb/xcb.h>
#endif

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
    void viewDidLoad() override
    {
        changedMyMind = addButton(*view(), "I changed my mind", Rect(20, 200, 300, 44), log_);
        if (answersAtOnce)
            changedMyMind->addAction("answer:", [this](Control&) { dismiss(false); });
    }
    // Escape takes the road of Continue: the reasons go.
    bool accessibilityPerformEscape() override
    {
        dismiss(false);
        return true;
    }

    std::shared_ptr<Button> changedMyMind;
    // A reason chosen answers them: they go.
    bool answersAtOnce = false;

private:
    Log& log_;
};

// "Cancel" opens the reasons; "Apply" opens nothing.
class PayScreen : public ViewController {
public:
    void viewDidLoad() override
    {
        cancel = addButton(*view(), "Cancel", Rect(20, 600, 150, 44), log);
        cancel->addAction("btnCancel:", [this](Control&) {
            auto reasons = std::make_shared<Reasons>(log);
            reasons->answersAtOnce = answersAtOnce;
            present(reasons, true);
        });
        apply = addButton(*view(), "Apply", Rect(20, 300, 150, 44), log);
    }
    // Escape takes the road of Cancel.
    bool accessibilityPerformEscape() override { return cancel->accessibilityActivate(); }

    Log log;
    // The reasons it opens go as one is chosen.
    bool answersAtOnce = false;
    std::shared_ptr<Button> cancel;
    std::shared_ptr<Button> apply;
};

// How a held key's events reach the application: straight from the display, or through an accessibility
// bridge, which hands each press's shortcut override on at once with the display's time and the key
// events themselves after it, late and without their time; on a busy machine the bridge may pass a
// repeat's release on even before the display's press of the repeat comes in, once the key repeats
// (`bridgeAhead`).
enum class Source { display, bridge, bridgeAhead };
constexpr Source everySource[] { Source::display, Source::bridge, Source::bridgeAhead };

// Where the shortcut override of a second press through a bridge comes among the key events the bridge
// passes on late for the first press.
enum class SecondAnnounced { beforeFirstPress, beforeFirstRelease, afterFirstRelease };
constexpr SecondAnnounced everyOrder[] { SecondAnnounced::beforeFirstPress, SecondAnnounced::beforeFirstRelease, SecondAnnounced::afterFirstRelease };

// The X server's code for Enter, which its key events carry (the kernel's code for the key, 28, plus 8)
// and Qt hands on as the key event's native scan code.
constexpr unsigned char enterKey = 36;

class HeldKeyTest : public UiTestFixture {
protected:
    void SetUp() override
    {
        window = showActive(navigation);
    }

    // `key` held down on the focused control: its press, `repeats` repeats (all marked as repeats or
    // none) and its release, as `source` hands them over; then a moment passes.
    void hold(int key, bool marked, Source source, int repeats = 5)
    {
        if (source == Source::display) {
            InputDriver::keyDown(*window, key);
            for (int i = 0; i < repeats; ++i)
                InputDriver::keyRepeat(*window, key, marked);
            InputDriver::keyUp(*window, key);
            time->advance(1);
            return;
        }
        const auto pressed = InputDriver::nextInstant();
        bridgedPress(key, false, false, pressed);
        for (int i = 0; i < repeats; ++i) {
            const bool ahead = source == Source::bridgeAhead && i > 0;
            if (ahead)
                InputDriver::keyEvent(*window, key, false, 0, marked);
            bridgedPress(key, marked, !ahead, repeatInstant(pressed, i));
        }
        InputDriver::keyEvent(*window, key, false, 0, false);
        time->advance(1);
    }

    // When the display repeats a key pressed at `pressed` for the `nth` time (from 0): after its auto-repeat
    // delay, then at its rate (Xvfb's, in milliseconds).
    static unsigned long long repeatInstant(unsigned long long pressed, int nth) { return pressed + 660 + 40 * nth; }

    // A press through the bridge, its shortcut override at `instant`, and before its key event the release
    // of the repeat it is part of.
    void bridgedPress(int key, bool marked, bool repeat, unsigned long long instant)
    {
        const bool taken = InputDriver::shortcutOverride(*window, key, instant, marked);
        if (repeat)
            InputDriver::keyEvent(*window, key, false, 0, marked);
        if (!taken)
            InputDriver::keyEvent(*window, key, true, 0, marked);
    }

    // A key pressed twice through a bridge, `apart` milliseconds apart, the second press announced
    // `when`; then a moment passes.
    void pressTwice(int key, unsigned long long apart, SecondAnnounced when)
    {
        const auto first = InputDriver::nextInstant();
        bool taken = false;
        const auto announce = [&] { taken = InputDriver::shortcutOverride(*window, key, first + apart, false); };
        const bool firstTaken = InputDriver::shortcutOverride(*window, key, first, false);
        if (when == SecondAnnounced::beforeFirstPress)
            announce();
        if (!firstTaken)
            InputDriver::keyEvent(*window, key, true, 0, false);
        if (when == SecondAnnounced::beforeFirstRelease)
            announce();
        InputDriver::keyEvent(*window, key, false, 0, false);
        if (when == SecondAnnounced::afterFirstRelease)
            announce();
        if (!taken)
            InputDriver::keyEvent(*window, key, true, 0, false);
        InputDriver::keyEvent(*window, key, false, 0, false);
        time->advance(1);
    }

    // The reasons are up with the keyboard on their first control; then they go.
    void expectReasonsWithTheKeyboardThenDismiss()
    {
        const auto reasons = std::dynamic_pointer_cast<Reasons>(screen->presentedViewController());
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(InputDriver::focusedView(), reasons->changedMyMind);
        screen->dismiss(false);
    }

    std::shared_ptr<PayScreen> screen = std::make_shared<PayScreen>();
    std::shared_ptr<NavigationController> navigation = std::make_shared<NavigationController>(screen);
    std::shared_ptr<Window> window;
};

const char* nameOf(Source source)
{
    switch (source) {
    case Source::display:
        return "from the display";
    case Source::bridge:
        return "through a bridge";
    case Source::bridgeAhead:
        return "through a bridge, each repeat's release ahead of the display's press";
    }
    return "";
}

// A key held down on a control, its repeats marked or sent as plain release and press pairs, from the
// display or through an accessibility bridge: the control acts once, and the question it opens hears
// neither the repeats nor the key's last release. A fresh press afterwards acts as usual.
TEST_F(HeldKeyTest, AHeldKeyActsOnceAndNotOnTheQuestionItOpened)
{
    struct Case {
        const char* name;
        int key;
        bool onCancel;
        Log heard;
    };
    const Case cases[] {
        { "Space on Cancel", Qt::Key_Space, true, { "Cancel" } },
        { "Enter on Cancel", Qt::Key_Return, true, { "Cancel" } },
        { "Space on Apply", Qt::Key_Space, false, { "Apply" } },
        { "Enter on Apply", Qt::Key_Return, false, { "Apply" } },
    };
    for (const Case& held : cases) {
        for (const Source source : everySource) {
            for (const bool marked : { true, false }) {
                SCOPED_TRACE(std::string(held.name) + ", " + nameOf(source) + (marked ? ", marked repeats" : ", unmarked repeats"));
                screen->log.clear();
                ASSERT_TRUE((held.onCancel ? screen->cancel : screen->apply)->takeKeyboardFocus());
                hold(held.key, marked, source);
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
    }
}

// Escape held down on the screen asks once, its repeats marked or sent as plain release and press pairs,
// from the display or through a bridge: they neither close the reasons it opened nor open them again. A
// fresh Escape afterwards answers them.
TEST_F(HeldKeyTest, AHeldEscapeAsksOnce)
{
    for (const Source source : everySource) {
        for (const bool marked : { true, false }) {
            SCOPED_TRACE(std::string(nameOf(source)) + (marked ? ", marked repeats" : ", unmarked repeats"));
            screen->log.clear();
            hold(Qt::Key_Escape, marked, source);
            EXPECT_EQ(screen->log, (Log { "Cancel" }));
            EXPECT_NE(std::dynamic_pointer_cast<Reasons>(screen->presentedViewController()), nullptr);

            InputDriver::key(*window, Qt::Key_Escape);
            EXPECT_EQ(screen->presentedViewController(), nullptr) << "Escape pressed anew answers the reasons";
        }
    }
}

// Escape pressed twice through a bridge, the second press from 80 ms to just short of the display's
// repeat delay after the first, the bridge passing the first release on before the second press or only
// after the second press's shortcut override: the second press comes sooner than the display repeats a
// key, so it is a press anew and answers the reasons the first opened.
TEST_F(HeldKeyTest, EscapePressedTwiceThroughABridgeOpensTheReasonsThenAnswersThem)
{
    for (const unsigned long long apart : { 80, 300, 600 }) {
        for (const bool releaseFirst : { true, false }) {
            SCOPED_TRACE(std::to_string(apart) + " ms apart, "
                + (releaseFirst ? "the first release before the second press" : "the first release after the second press's shortcut override"));
            screen->log.clear();
            const auto first = InputDriver::nextInstant();
            bridgedPress(Qt::Key_Escape, false, false, first);
            if (releaseFirst)
                InputDriver::keyEvent(*window, Qt::Key_Escape, false, 0, false);
            const bool taken = InputDriver::shortcutOverride(*window, Qt::Key_Escape, first + apart, false);
            if (!releaseFirst)
                InputDriver::keyEvent(*window, Qt::Key_Escape, false, 0, false);
            if (!taken)
                InputDriver::keyEvent(*window, Qt::Key_Escape, true, 0, false);
            InputDriver::keyEvent(*window, Qt::Key_Escape, false, 0, false);
            time->advance(1);
            EXPECT_EQ(screen->log, (Log { "Cancel" }));
            EXPECT_EQ(screen->presentedViewController(), nullptr) << "the second Escape answered the reasons";
            screen->dismiss(false);
        }
    }
}

// Space pressed twice through a bridge, 40 to 60 ms apart (far sooner than the display repeats a key),
// the second press announced anywhere among the first press's key events: Apply is pressed twice.
TEST_F(HeldKeyTest, SpacePressedTwiceQuicklyThroughABridgePressesTwice)
{
    for (const unsigned long long apart : { 40, 60 }) {
        for (const auto when : everyOrder) {
            SCOPED_TRACE(std::to_string(apart) + " ms apart, announced " + std::to_string(int(when)));
            screen->log.clear();
            ASSERT_TRUE(screen->apply->takeKeyboardFocus());
            pressTwice(Qt::Key_Space, apart, when);
            EXPECT_EQ(screen->log, (Log { "Apply", "Apply" }));
        }
    }
}

// Space or Enter pressed twice through a bridge on Cancel: the first press opens the reasons, the second
// answers them on their first control, which takes them away while the keys are still coming. Each
// press acts once, and nothing is handed a key after it went.
TEST_F(HeldKeyTest, AKeyPressedTwiceThroughABridgeOpensTheReasonsThenAnswersThem)
{
    for (const int key : { Qt::Key_Space, Qt::Key_Return }) {
        for (const auto when : everyOrder) {
            SCOPED_TRACE(std::string(key == Qt::Key_Space ? "Space" : "Enter") + ", announced " + std::to_string(int(when)));
            screen->log.clear();
            screen->answersAtOnce = true;
            ASSERT_TRUE(screen->cancel->takeKeyboardFocus());
            pressTwice(key, 100, when);
            EXPECT_EQ(screen->log, (Log { "Cancel", "I changed my mind" }));
            EXPECT_EQ(screen->presentedViewController(), nullptr) << "the second press answered the reasons";
            screen->dismiss(false);
            screen->answersAtOnce = false;
        }
    }
}

// Space pressed twice through a bridge on the reasons' first control, the first release passed on just
// before the second press is announced: the first press answers the reasons, which takes their controls
// away with the second press on its way, and the second press acts on what has the keyboard then, the
// Cancel under them, which opens them anew.
TEST_F(HeldKeyTest, SpacePressedTwiceOnAQuestionAnswersItThenPressesWhatHasTheKeyboard)
{
    screen->answersAtOnce = true;
    ASSERT_TRUE(screen->cancel->takeKeyboardFocus());
    InputDriver::key(*window, Qt::Key_Space);
    ASSERT_NE(screen->presentedViewController(), nullptr);
    screen->log.clear();

    pressTwice(Qt::Key_Space, 100, SecondAnnounced::afterFirstRelease);
    EXPECT_EQ(screen->log, (Log { "I changed my mind", "Cancel" }));
    EXPECT_NE(screen->presentedViewController(), nullptr) << "opened anew";
    screen->dismiss(false);
}

// A key whose release never came here (it went to another window, or came under another key code) is
// down no longer once it is pressed again after a pause the display would not leave between repeats,
// nor sooner than it starts repeating: Enter presses Apply each time, and a second Escape answers the
// reasons the first opened.
TEST_F(HeldKeyTest, AKeyWhoseReleaseWasLostActsOnItsNextPress)
{
    for (const unsigned long long apart : { 300, 2000 }) {
        SCOPED_TRACE(std::to_string(apart) + " ms apart");
        screen->log.clear();
        ASSERT_TRUE(screen->apply->takeKeyboardFocus());
        const auto first = InputDriver::nextInstant();
        InputDriver::keyEvent(*window, Qt::Key_Return, true, first, false);
        InputDriver::keyEvent(*window, Qt::Key_Return, true, first + apart, false);
        InputDriver::keyEvent(*window, Qt::Key_Return, false, first + apart + 80, false);
        time->advance(1);
        EXPECT_EQ(screen->log, (Log { "Apply", "Apply" }));

        InputDriver::keyEvent(*window, Qt::Key_Escape, true, first + 5000, false);
        InputDriver::keyEvent(*window, Qt::Key_Escape, true, first + 5000 + apart, false);
        time->advance(1);
        EXPECT_EQ(screen->log, (Log { "Apply", "Apply", "Cancel" }));
        EXPECT_EQ(screen->presentedViewController(), nullptr) << "the second Escape answered the reasons";
        screen->dismiss(false);
    }
}

// Enter pressed again through a bridge just when the display would have repeated it, had it been held:
// its release came between, without its time, and the display had not started repeating it, so the
// second press is a press anew. And a key whose release was lost, pressed again when the display would
// repeat it, is a press anew when another key was pressed between: the display repeats only the key
// pressed last.
TEST_F(HeldKeyTest, APressWhenTheDisplayWouldRepeatIsAPressAnewAfterARelease)
{
    ASSERT_TRUE(screen->apply->takeKeyboardFocus());
    const auto first = InputDriver::nextInstant();
    bridgedPress(Qt::Key_Return, false, false, first);
    InputDriver::keyEvent(*window, Qt::Key_Return, false, 0, false);
    bridgedPress(Qt::Key_Return, false, false, repeatInstant(first, 0) + 40);
    InputDriver::keyEvent(*window, Qt::Key_Return, false, 0, false);
    time->advance(1);
    EXPECT_EQ(screen->log, (Log { "Apply", "Apply" })) << "through a bridge";

    screen->log.clear();
    const auto again = repeatInstant(first, 0) + 5000;
    InputDriver::keyEvent(*window, Qt::Key_Return, true, again, false);
    InputDriver::keyEvent(*window, Qt::Key_F5, true, again + 100, false);
    InputDriver::keyEvent(*window, Qt::Key_F5, false, again + 200, false);
    InputDriver::keyEvent(*window, Qt::Key_Return, true, repeatInstant(again, 0), false);
    time->advance(1);
    EXPECT_EQ(screen->log, (Log { "Apply", "Apply" })) << "another key between";
}

// A key is known by the display's code for it: its release counts under another key code (Enter let go
// as the keypad's), and its next press, when the display would have repeated it had it stayed down, is
// a press anew.
TEST_F(HeldKeyTest, AReleaseUnderAnotherKeyCodeLetsTheKeyGo)
{
    ASSERT_TRUE(screen->apply->takeKeyboardFocus());
    const auto first = InputDriver::nextInstant();
    InputDriver::keyEvent(*window, Qt::Key_Return, true, first, false, enterKey);
    InputDriver::keyEvent(*window, Qt::Key_Enter, false, first + 100, false, enterKey);
    InputDriver::keyEvent(*window, Qt::Key_Return, true, repeatInstant(first, 0), false, enterKey);
    InputDriver::keyEvent(*window, Qt::Key_Return, false, repeatInstant(first, 0) + 100, false, enterKey);
    time->advance(1);
    EXPECT_EQ(screen->log, (Log { "Apply", "Apply" }));
}

// A repeat that comes late, the main thread busy for a while after the repeat's release: from the display
// the press carries the release's time; through a bridge its shortcut override came before the release.
// The press of Enter (or Space's release) acted once; the late press acts on nothing, nor does the last
// release.
TEST_F(HeldKeyTest, ARepeatComingLateActsOnNothing)
{
    for (const int key : { Qt::Key_Return, Qt::Key_Space }) {
        for (const Source source : { Source::display, Source::bridge }) {
            SCOPED_TRACE(std::string(key == Qt::Key_Space ? "Space, " : "Enter, ") + nameOf(source));
            screen->log.clear();
            ASSERT_TRUE(screen->cancel->takeKeyboardFocus());
            const auto instant = InputDriver::nextInstant();
            if (source == Source::display) {
                InputDriver::keyDown(*window, key);
                InputDriver::keyEvent(*window, key, false, instant, false);
                time->advance(1);
                InputDriver::shortcutOverride(*window, key, instant, false);
                InputDriver::keyEvent(*window, key, true, instant, false);
                InputDriver::keyEvent(*window, key, false, InputDriver::nextInstant(), false);
            } else {
                bridgedPress(key, false, false, instant);
                InputDriver::shortcutOverride(*window, key, repeatInstant(instant, 0), false);
                InputDriver::keyEvent(*window, key, false, 0, false);
                time->advance(1);
                InputDriver::keyEvent(*window, key, true, 0, false);
                InputDriver::keyEvent(*window, key, false, 0, false);
            }
            time->advance(1);
            EXPECT_EQ(screen->log, (Log { "Cancel" }));
            expectReasonsWithTheKeyboardThenDismiss();
        }
    }
}

// A key let go while another application has the keyboard counts as up when the person comes back:
// its next press acts, even when it comes as the display would have repeated the key held down.
TEST_F(HeldKeyTest, AKeyLetGoElsewherePressesAgainOnReturn)
{
    ASSERT_TRUE(screen->apply->takeKeyboardFocus());
    const auto first = InputDriver::nextInstant();
    InputDriver::keyEvent(*window, Qt::Key_Return, true, first, false);
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &away);
    InputDriver::keyEvent(*window, Qt::Key_Return, true, repeatInstant(first, 0), false);
    InputDriver::keyEvent(*window, Qt::Key_Return, false, repeatInstant(first, 0) + 100, false);
    time->advance(1);
    EXPECT_EQ(screen->log, (Log { "Apply", "Apply" }));
}

#ifdef TARNWICK_X11
// What the X server sends of Enter, as the application reads it: a press or a release, and its time
// (`after` milliseconds past an instant of the display's 32-bit clock). The event carries the key's code,
// and beside it the modifiers then down (Num Lock on, as on most keyboards).
struct Sent {
    bool press;
    unsigned after;
};

void displaySends(const Sent& sent)
{
    xcb_key_press_event_t event {};
    event.response_type = sent.press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    event.detail = enterKey;
    event.state = XCB_MOD_MASK_2;
    event.time = 1'000'000 + sent.after;
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event, &result);
}

// Enter on Cancel, as the X server sent it and as a bridge hands it on late: each press's shortcut
// override at once, then each key event without its time. What the display sent decides which press
// repeats the key, whatever its time and wherever the bridge hands the releases on.
TEST_F(HeldKeyTest, WhatTheDisplaySentTellsARepeatFromAPressAnew)
{
    struct Case {
        const char* name;
        std::vector<Sent> sent;
        Log heard;
    };
    const Case cases[] {
        { "held, a busy display sending the repeats late as release and press pairs",
            { { true, 0 }, { false, 900 }, { true, 900 }, { false, 1000 }, { true, 1000 }, { false, 1100 } }, { "Cancel" } },
        { "held, a busy display sending the repeats late as presses alone",
            { { true, 0 }, { true, 1500 }, { true, 1540 }, { false, 1600 } }, { "Cancel" } },
        { "pressed again just as the display would repeat it, let go between",
            { { true, 0 }, { false, 100 }, { true, 660 }, { false, 760 } }, { "Cancel", "I changed my mind" } },
    };
    for (const Case& keys : cases) {
        SCOPED_TRACE(keys.name);
        screen->log.clear();
        ASSERT_TRUE(screen->cancel->takeKeyboardFocus());
        for (const Sent& sent : keys.sent) {
            displaySends(sent);
            if (sent.press) {
                ASSERT_FALSE(InputDriver::shortcutOverride(*window, Qt::Key_Return, 1'000'000 + sent.after, false, enterKey));
            }
        }
        for (const Sent& sent : keys.sent)
            InputDriver::keyEvent(*window, Qt::Key_Return, sent.press, 0, false, enterKey);
        time->advance(1);
        EXPECT_EQ(screen->log, keys.heard);
        expectReasonsWithTheKeyboardThenDismiss();
    }
}

// A key let go while another application had the keyboard came up there, unseen: its next press after
// the person comes back is a press anew.
TEST_F(HeldKeyTest, WhatTheDisplaySentBeforeAnotherApplicationHadTheKeyboardIsForgotten)
{
    ASSERT_TRUE(screen->apply->takeKeyboardFocus());
    displaySends({ true, 5000 });
    InputDriver::keyEvent(*window, Qt::Key_Return, true, 1'005'000, false, enterKey);
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &away);
    displaySends({ true, 7000 });
    InputDriver::keyEvent(*window, Qt::Key_Return, true, 1'007'000, false, enterKey);
    displaySends({ false, 7100 });
    InputDriver::keyEvent(*window, Qt::Key_Return, false, 1'007'100, false, enterKey);
    time->advance(1);
    EXPECT_EQ(screen->log, (Log { "Apply", "Apply" }));
}
#endif

// A key that types still repeats in a field that takes text: Backspace held down takes a character with
// its press and with each repeat, marked or not, from the display or through a bridge.
TEST_F(HeldKeyTest, BackspaceHeldInAFieldTakesACharacterWithEachRepeat)
{
    auto field = std::make_shared<TextField>(Rect(20, 400, 300, 44));
    screen->view()->addSubview(field);
    for (const Source source : everySource) {
        for (const bool marked : { true, false }) {
            SCOPED_TRACE(std::string(nameOf(source)) + (marked ? ", marked repeats" : ", unmarked repeats"));
            field->setText("1234567");
            ASSERT_TRUE(field->becomeFirstResponder());
            hold(Qt::Key_Backspace, marked, source, 3);
            EXPECT_EQ(field->text(), "123");
        }
    }
}

} // namespace
