#include "DemoPayment.h"
#include "DesktopSession.h"
#include "HostScreen.h"
#include "KeyReleases.h"
#include "SandboxGateway.h"
#include "ShopWindow.h"
#include "checkout/card/CardView.h"
#include "checkout/coupon/CouponViewController.h"
#include "checkout/coupon/couponTableViewCell.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/savedcards/SaveCardsCell.h"
#include "checkout/savedcards/SaveCardsViewController.h"
#include "checkout/session/FeedbackViewController.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/KovViewController.h"
#include "checkout/session/WebPaymentViewController.h"
#include "checkout/upi/UPIPaymentView.h"
#include "checkout/kit/TextField.h"
#include "checkout/upi/UPIView.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/InputDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace tarnwick::desktop {
namespace {

    using platform::testing::InputDriver;
    using platform::testing::ScreenDriver;

    class Results : public PayWithTarnwickCallback {
    public:
        void KovCallback(const platform::Json& data) override
        {
            results.push_back(data);
            if (shop)
                shop->showResult(data);
        }
        demo::ShopWindow* shop = nullptr;
        std::vector<platform::Json> results;
    };

    template <class Screen> bool showing()
    {
        return std::dynamic_pointer_cast<Screen>(ScreenDriver::visibleViewController()) != nullptr;
    }

    // The sample merchant's window on the virtual display, paying through a sandbox gateway on loopback.
    // Everything a person does here goes in as real pointer and key events.
    class SampleHostDesktopTest : public testing::Test {
    protected:
        void SetUp() override
        {
            if (const auto& why = DesktopSession::missingDisplay())
                GTEST_SKIP() << *why;
            sandbox::SandboxSettings settings;
            settings.https = false;
            settings.profilePath = demo::DemoPayment::sandboxProfile(profile());
            gateway = std::make_unique<sandbox::SandboxGateway>(settings);
            ASSERT_TRUE(gateway->start());
            saved = CheckoutSettings::current();
            CheckoutSettings checkout = saved;
            checkout.testBaseUrl = gateway->baseUrl();
            CheckoutSettings::apply(checkout);
            platform::StorageLocation::setMemoryOnly();
            PayWithTarnwick::setUp(results);
            shop = std::make_unique<demo::ShopWindow>(demo::DemoPayment(profile(), false));
            results->shop = shop.get();
            shop->show();
            window = std::to_string(shop->window()->widget()->winId());
            ASSERT_TRUE(DesktopSession::waitFor([this] {
                return DesktopSession::xdotool({ "search", "--onlyvisible", "--name", "Sample Book Store" }).value_or("") == window;
            })) << "the window shows on the display";
            DesktopSession::xdotool({ "windowfocus", "--sync", window });
            ASSERT_TRUE(DesktopSession::waitFor([this] { return QApplication::activeWindow() == shop->window()->widget(); }));
        }

        void TearDown() override
        {
            if (!gateway)
                return;
            TimeProgress::timeProgress().setTimerInvalidate();
            PayWithTarnwick::setUp(nullptr);
            results->shop = nullptr;
            shop.reset();
            CheckoutSettings::apply(saved);
            platform::StorageLocation::reset();
            platform::Screen::main().reset();
            gateway->stop();
        }

        // The host's customer profile.
        virtual std::string profile() const { return HOST_APP_PROFILE; }

        // Presses Tab until the focus is on a view named `name`; false after `limit` presses.
        bool tabTo(const std::string& name, int limit = 40)
        {
            for (int i = 0; i < limit; ++i) {
                const auto before = InputDriver::focusedView();
                DesktopSession::key("Tab");
                DesktopSession::waitFor([&] { return InputDriver::focusedView() != before; }, 2);
                if (const auto focused = InputDriver::focusedView(); focused && focused->accessibilityLabel() == name)
                    return true;
            }
            return false;
        }

        // From the shop through the chooser's mode named `mode` (with Tab and Enter) to its screen, once
        // that shows; nothing when it does not.
        template <class Screen> std::shared_ptr<Screen> openMode(const std::string& mode)
        {
            DesktopSession::click(*shop->screen()->view()->subviews().at(2));
            if (!reached(DesktopSession::waitFor(showing<PaymentOptionsView>), "the chooser") || !reached(tabTo(mode), mode + " by Tab"))
                return nullptr;
            DesktopSession::key("Return");
            return reached(DesktopSession::waitFor(showing<Screen>), mode) ? std::dynamic_pointer_cast<Screen>(ScreenDriver::visibleViewController()) : nullptr;
        }

        // `done`, with a failure saying `what` was not reached when it is false.
        static bool reached(bool done, const std::string& what)
        {
            if (!done)
                ADD_FAILURE() << what << " not reached";
            return done;
        }

        // The id of the element that has the focus inside the page.
        static std::string focusedElement(platform::WebView& page)
        {
            std::optional<std::string> id;
            page.evaluateJavaScript("document.activeElement ? document.activeElement.id : ''", [&id](std::string result) { id = result; });
            DesktopSession::waitFor([&id] { return id.has_value(); }, 5);
            return id.value_or("");
        }

        std::size_t sessionStarts() const
        {
            std::size_t count = 0;
            for (const auto& request : gateway->receivedRequests())
                count += request.path == "/webservice/initiateLink" ? 1 : 0;
            return count;
        }

        std::unique_ptr<sandbox::SandboxGateway> gateway;
        CheckoutSettings saved;
        std::shared_ptr<Results> results = std::make_shared<Results>();
        std::unique_ptr<demo::ShopWindow> shop;
        std::string window;
    };

    TEST_F(SampleHostDesktopTest, TheWindowFitsTheDisplayAndNamesTheShopAndTheOrder)
    {
        const QWidget& widget = *shop->window()->widget();
        const int height = widget.height();
        EXPECT_EQ(widget.width(), 375);
        EXPECT_LT(height, DesktopSession::screenHeight) << "shorter than the display";
        EXPECT_GE(height, 568);
        EXPECT_EQ(platform::Screen::main().bounds(), platform::Rect(0, 0, 375, height)) << "the screens are laid out for the window";
        EXPECT_EQ(widget.minimumSize(), widget.maximumSize()) << "and it keeps that size";
        const std::string title = DesktopSession::xdotool({ "getwindowname", window }).value_or("");
        EXPECT_NE(title.find("Sample Book Store"), std::string::npos) << title;
        EXPECT_NE(title.find(shop->window()->title().substr(title.find("order"))), std::string::npos) << title;

        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        ASSERT_TRUE(DesktopSession::waitFor(showing<PaymentOptionsView>));
        const auto chooser = std::dynamic_pointer_cast<PaymentOptionsView>(ScreenDriver::visibleViewController());
        const auto cancel = chooser->btnCancel.lock();
        ASSERT_NE(cancel, nullptr);
        const platform::Point bottom = cancel->convert({ 0, cancel->bounds().height() }, nullptr);
        EXPECT_LE(bottom.y, height) << "the bar with Cancel is inside the window";
    }

    TEST_F(SampleHostDesktopTest, APersonPaysWithTheKeyboardAndEscapeAnswersTheBanksBackQuestion)
    {
        const auto banks = openMode<ListOptionsView>("Net Banking");
        ASSERT_NE(banks, nullptr);
        ASSERT_TRUE(DesktopSession::waitFor([&] {
            const auto grid = banks->collectionBanner.lock();
            return grid && grid->cellForItem(platform::IndexPath::forItem(0, 0));
        }));
        const auto tile = banks->collectionBanner.lock()->cellForItem(platform::IndexPath::forItem(0, 0));
        DesktopSession::drag(*tile, 0, -60);
        DesktopSession::settle(1);
        EXPECT_TRUE(showing<ListOptionsView>()) << "a press that moves chooses no bank";

        const auto nativeWindow = shop->window()->widget()->winId();
        ASSERT_TRUE(tabTo("Harbour Bank"));
        DesktopSession::key("Return");
        ASSERT_TRUE(DesktopSession::waitFor(showing<WebPaymentViewController>));
        const auto bank = std::dynamic_pointer_cast<WebPaymentViewController>(ScreenDriver::visibleViewController());
        ASSERT_TRUE(DesktopSession::waitFor([&] {
            const auto page = bank->webView.lock();
            return page && page->currentUrl().ends_with("/webservice/submitInitiatePayment");
        }));
        DesktopSession::settle(1);
        EXPECT_EQ(shop->window()->widget()->winId(), nativeWindow) << "the web view did not make the window anew";

        DesktopSession::key("Escape");
        ASSERT_TRUE(DesktopSession::waitFor([] { return ScreenDriver::presentedAlert() != nullptr; }));
        EXPECT_EQ(ScreenDriver::presentedAlert()->message(), "Are you sure you want to cancel?");
        DesktopSession::key("Escape");
        ASSERT_TRUE(DesktopSession::waitFor([] { return ScreenDriver::presentedAlert() == nullptr; }));
        EXPECT_TRUE(showing<WebPaymentViewController>()) << "Escape answered No: the customer stays at the bank";

        // Tab goes on into the bank's page, and through its buttons.
        const auto page = bank->webView.lock();
        bool onApprove = false;
        for (int i = 0; i < 8 && !onApprove; ++i) {
            DesktopSession::key("Tab");
            DesktopSession::settle(0.3);
            onApprove = InputDriver::focusedView() == page && focusedElement(*page) == "approve";
        }
        ASSERT_TRUE(onApprove);
        DesktopSession::key("Return");
        ASSERT_TRUE(DesktopSession::waitFor([this] { return !results->results.empty(); }));
        EXPECT_EQ(results->results.front()["result"].string(), "payment_successfull");
        EXPECT_EQ(shop->screen()->shownResult(), "Payment successful: \u20B9506.49");

        const std::string first = *shop->payment()->txnId;
        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        ASSERT_TRUE(DesktopSession::waitFor([this] { return sessionStarts() == 2; }));
        EXPECT_NE(*shop->payment()->txnId, first) << "every checkout gets a fresh transaction";
    }

    // Space held down on Cancel for a second: the display repeats the key while it is down. The reasons
    // open once, and the repeats choose none of them.
    TEST_F(SampleHostDesktopTest, SpaceHeldOnCancelOpensTheReasonsAndChoosesNone)
    {
        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        ASSERT_TRUE(DesktopSession::waitFor(showing<PaymentOptionsView>));
        EXPECT_TRUE(DesktopSession::waitFor([] { return InputDriver::focusedView() != nullptr; }, 5)) << "the chooser starts with the keyboard on a control";
        ASSERT_TRUE(tabTo("Cancel"));
        KeyReleases releases;
        DesktopSession::xdotool({ "keydown", "space" });
        DesktopSession::settle(1);
        DesktopSession::xdotool({ "keyup", "space" });
        ASSERT_TRUE(releases.waitFor(1, true)) << "the application took the key";
        ASSERT_TRUE(DesktopSession::waitFor(showing<FeedbackViewController>, 5));
        DesktopSession::settle(1);
        const auto reasons = std::dynamic_pointer_cast<FeedbackViewController>(ScreenDriver::visibleViewController());
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->selectedReason, "") << "no reason chosen";
        const auto focused = InputDriver::focusedView();
        EXPECT_TRUE(focused && focused->isDescendant(reasons->view().get())) << "the reasons have the keyboard";
        EXPECT_TRUE(results->results.empty());
    }

    // The bank page reached with the keyboard, and the question its back road asks.
    class BankPageQuestionTest : public SampleHostDesktopTest {
    protected:
        std::shared_ptr<platform::WebView> openBankPage()
        {
            if (!openMode<ListOptionsView>("Net Banking") || !reached(tabTo("Harbour Bank"), "Harbour Bank by Tab"))
                return nullptr;
            DesktopSession::key("Return");
            if (!reached(DesktopSession::waitFor(showing<WebPaymentViewController>), "the bank's page"))
                return nullptr;
            const auto bank = std::dynamic_pointer_cast<WebPaymentViewController>(ScreenDriver::visibleViewController());
            const auto page = bank->webView.lock();
            const bool loaded = page
                && reached(DesktopSession::waitFor([&] { return page->currentUrl().ends_with("/webservice/submitInitiatePayment"); }), "the bank's page loaded");
            DesktopSession::settle(1);
            return loaded ? page : nullptr;
        }

        // Tab until the page's element `id` has the keyboard.
        bool tabInPageTo(platform::WebView& page, const std::string& id)
        {
            for (int i = 0; i < 10; ++i) {
                DesktopSession::key("Tab");
                DesktopSession::settle(0.3);
                if (InputDriver::focusedView().get() == &page && focusedElement(page) == id)
                    return true;
            }
            return false;
        }

        // On the page's `button`, Escape asks "Are you sure you want to cancel?"; Enter then answers the
        // question with its focused button, "No", and presses nothing on the page. The keyboard goes back
        // to `button`, where the next Enter presses it and the host hears `result`.
        void enterAnswersTheQuestionOn(const std::string& button, const std::string& result)
        {
            const auto page = openBankPage();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(tabInPageTo(*page, button));

            DesktopSession::key("Escape");
            ASSERT_TRUE(DesktopSession::waitFor([] { return ScreenDriver::presentedAlert() != nullptr; }));
            const auto alert = ScreenDriver::presentedAlert();
            EXPECT_EQ(alert->message(), "Are you sure you want to cancel?");
            const auto focused = InputDriver::focusedView();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused->accessibilityLabel(), "No") << "the question has the keyboard, on its cancel-style answer";

            DesktopSession::key("Return");
            ASSERT_TRUE(DesktopSession::waitFor([] { return ScreenDriver::presentedAlert() == nullptr; }));
            DesktopSession::settle(2);
            EXPECT_TRUE(results->results.empty()) << "the page heard nothing: " << results->results.front()["result"].string();
            EXPECT_TRUE(showing<WebPaymentViewController>()) << "No: the customer stays at the bank";
            EXPECT_EQ(InputDriver::focusedView(), page);
            EXPECT_EQ(focusedElement(*page), button) << "the keyboard is back where it was";

            DesktopSession::key("Return");
            ASSERT_TRUE(DesktopSession::waitFor([this] { return !results->results.empty(); }));
            EXPECT_EQ(results->results.front()["result"].string(), result);
            EXPECT_EQ(results->results.size(), 1u);
        }
    };

    TEST_F(BankPageQuestionTest, EnterWhileTheCancelQuestionIsUpAnswersItNotTheBanksApprove)
    {
        enterAnswersTheQuestionOn("approve", "payment_successfull");
    }

    TEST_F(BankPageQuestionTest, EnterWhileTheCancelQuestionIsUpAnswersItNotTheBanksDecline)
    {
        enterAnswersTheQuestionOn("decline", "payment_failed");
    }

    // Presses `key` and waits for the focus to move onto what `expected` gives; whether it did.
    bool keyReaches(const std::string& key, const std::function<std::shared_ptr<platform::View>()>& expected)
    {
        DesktopSession::key(key);
        return DesktopSession::waitFor([&] { return expected() && InputDriver::focusedView() == expected(); }, 5);
    }

    // Presses Tab until the focus is on what `expected` gives; false after `limit` presses.
    bool tabUntil(const std::function<std::shared_ptr<platform::View>()>& expected, int limit = 40)
    {
        for (int i = 0; i < limit; ++i) {
            if (keyReaches("Tab", expected))
                return true;
        }
        return false;
    }

    std::function<std::shared_ptr<platform::View>()> rowOf(const std::weak_ptr<platform::TableView>& list, int row)
    {
        return [list, row]() -> std::shared_ptr<platform::View> {
            const auto table = list.lock();
            return table ? table->cellForRow(platform::IndexPath::forRow(row, 0)) : nullptr;
        };
    }

    template <class Cell, class Member>
    std::function<std::shared_ptr<platform::View>()> buttonOf(const std::weak_ptr<platform::TableView>& list, int row, Member member)
    {
        return [list, row, member]() -> std::shared_ptr<platform::View> {
            const auto table = list.lock();
            const auto cell = table ? std::dynamic_pointer_cast<Cell>(table->cellForRow(platform::IndexPath::forRow(row, 0))) : nullptr;
            return cell ? (cell.get()->*member).lock() : nullptr;
        };
    }

    TEST_F(SampleHostDesktopTest, TabFromTheFirstStoredCardReachesTheThirdAndPaysWithIt)
    {
        const auto cards = openMode<SaveCardsViewController>("Saved Cards");
        ASSERT_NE(cards, nullptr);
        const auto table = cards->tblSaveCards;

        ASSERT_TRUE(tabUntil(rowOf(table, 0)));
        const auto remove = [&](int row) { return buttonOf<SaveCardsCell>(table, row, &SaveCardsCell::btnDeleteCard); };
        EXPECT_TRUE(keyReaches("Tab", remove(0)));
        EXPECT_TRUE(keyReaches("Tab", rowOf(table, 1)));
        EXPECT_TRUE(keyReaches("Tab", remove(1)));
        ASSERT_TRUE(keyReaches("Tab", rowOf(table, 2))) << "past the first card's Remove to the third card";
        DesktopSession::key("Return");
        ASSERT_TRUE(DesktopSession::waitFor([&] { return cards->selectedIndex == 2; }));

        ASSERT_TRUE(tabUntil([&]() -> std::shared_ptr<platform::View> { return cards->txtField.lock(); }));
        KeyReleases typed;
        DesktopSession::xdotool({ "type", "--delay", "60", "737" });
        ASSERT_TRUE(typed.waitFor(3)) << "the application took the CVV";
        ASSERT_TRUE(tabTo("Pay"));
        DesktopSession::key("Return");
        ASSERT_TRUE(DesktopSession::waitFor([this] { return !results->results.empty(); }, 60));
        EXPECT_EQ(results->results.front()["result"].string(), "payment_failed") << "the sandbox declines the third card at once";
        EXPECT_EQ(shop->screen()->shownResult(), "Payment failed");
    }

    // Holds the key named `key` down for `seconds`, the display repeating it meanwhile as it does for a
    // person, then lets it go and waits until the application took it, and a second more. The screens
    // seen on top meanwhile, each once in the order they came: a question that closes and opens again
    // shows up twice, as two objects.
    std::vector<std::shared_ptr<platform::ViewController>> screensWhileHeld(const std::string& key, double seconds)
    {
        std::vector<std::shared_ptr<platform::ViewController>> seen { ScreenDriver::visibleViewController() };
        const auto note = [&seen] {
            if (auto top = ScreenDriver::visibleViewController(); top != seen.back())
                seen.push_back(std::move(top));
            return false;
        };
        KeyReleases releases;
        DesktopSession::xdotool({ "keydown", key });
        DesktopSession::waitFor(note, seconds);
        DesktopSession::xdotool({ "keyup", key });
        releases.waitFor(1, true);
        DesktopSession::waitFor(note, 1);
        return seen;
    }

    // The screens `seen` by their classes' names, for a failure to tell what came on top.
    std::string named(const std::vector<std::shared_ptr<platform::ViewController>>& seen)
    {
        std::string names;
        for (const auto& screen : seen) {
            const char* mangled = screen ? typeid(*screen).name() : "nothing";
            int status = 0;
            char* demangled = screen ? abi::__cxa_demangle(mangled, nullptr, nullptr, &status) : nullptr;
            names += (names.empty() ? "" : ", ") + std::string(demangled ? demangled : mangled);
            std::free(demangled);
        }
        return names;
    }

    // Escape held down on the chooser for three seconds asks once: the reasons its press opened stay
    // open, neither closed by a repeat (their Escape is Continue) nor opened again. Held again on the
    // reasons, it closes them once, and no repeat asks again from the chooser under them.
    TEST_F(SampleHostDesktopTest, EscapeHeldOnTheChooserAsksOnce)
    {
        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        ASSERT_TRUE(DesktopSession::waitFor(showing<PaymentOptionsView>));
        ASSERT_TRUE(DesktopSession::waitFor([] { return InputDriver::focusedView() != nullptr; }, 5));
        const auto before = InputDriver::focusedView();
        const auto seen = screensWhileHeld("Escape", 3);
        ASSERT_EQ(seen.size(), 2u) << "the chooser, then the reasons once; seen: " << named(seen);
        EXPECT_NE(std::dynamic_pointer_cast<PaymentOptionsView>(seen[0]), nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<FeedbackViewController>(seen[1]), nullptr);
        const auto focused = InputDriver::focusedView();
        EXPECT_TRUE(focused && focused->isDescendant(seen[1]->view().get())) << "the reasons have the keyboard";

        const auto seenAgain = screensWhileHeld("Escape", 3);
        ASSERT_EQ(seenAgain.size(), 2u) << "the reasons, then the chooser once; seen: " << named(seenAgain);
        EXPECT_EQ(seenAgain[1], seen[0]);
        EXPECT_EQ(InputDriver::focusedView(), before) << "the keyboard is back where it was on the chooser";
        EXPECT_TRUE(results->results.empty());
    }

    // Enter held down on a stored card's Remove for three seconds asks once: the question its press
    // opened stays, its focused Cancel not pressed by a repeat, and no repeat asks again. Held again on
    // Cancel, it closes the question once, and no repeat presses Remove again.
    TEST_F(SampleHostDesktopTest, EnterHeldOnRemoveAsksOnce)
    {
        const auto cards = openMode<SaveCardsViewController>("Saved Cards");
        ASSERT_NE(cards, nullptr);
        const auto remove = buttonOf<SaveCardsCell>(cards->tblSaveCards, 0, &SaveCardsCell::btnDeleteCard);
        ASSERT_TRUE(tabUntil(remove));
        const int stored = cards->tblSaveCards.lock()->numberOfRows(0);

        const auto seen = screensWhileHeld("Return", 3);
        ASSERT_EQ(seen.size(), 2u) << "the stored cards, then the question once; seen: " << named(seen);
        const auto question = std::dynamic_pointer_cast<platform::AlertController>(seen[1]);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->alertTitle(), "Do you really want to remove card?");
        const auto focused = InputDriver::focusedView();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->accessibilityLabel(), "Cancel") << "the question has the keyboard, on its cancel-style answer";

        const auto seenAgain = screensWhileHeld("Return", 3);
        ASSERT_EQ(seenAgain.size(), 2u) << "the question, then the stored cards once; seen: " << named(seenAgain);
        EXPECT_EQ(seenAgain[1], seen[0]);
        EXPECT_EQ(InputDriver::focusedView(), remove()) << "the keyboard is back on Remove";
        EXPECT_EQ(cards->tblSaveCards.lock()->numberOfRows(0), stored) << "no card removed";
    }

    // Notes each view that takes the keyboard, as it takes it: a screen that comes and goes between two
    // looks at the event loop still shows.
    class FocusLog : public QObject {
    public:
        FocusLog() { qApp->installEventFilter(this); }
        std::vector<std::shared_ptr<platform::View>> taken;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusIn) {
                if (auto view = InputDriver::focusedView(); view && (taken.empty() || taken.back() != view))
                    taken.push_back(std::move(view));
            }
            return false;
        }
    };

    // The key named `key` pressed twice in quick succession, as a person taps it (xdotool's 100 ms apart),
    // then, once the application took both, a moment for what they did to show. The views that took
    // the keyboard meanwhile, in order.
    std::vector<std::shared_ptr<platform::View>> focusesWhilePressedTwice(const std::string& key)
    {
        FocusLog log;
        KeyReleases releases;
        DesktopSession::xdotool({ "key", "--clearmodifiers", "--delay", "100", key, key });
        releases.waitFor(2);
        DesktopSession::settle(1);
        return log.taken;
    }

    // The views `taken` by their names, for a failure to tell where the keyboard went.
    std::string names(const std::vector<std::shared_ptr<platform::View>>& taken)
    {
        std::string names;
        for (const auto& view : taken)
            names += (names.empty() ? "" : ", ") + view->accessibilityLabel();
        return names;
    }

    // How many times in a row each key is pressed twice.
    constexpr int pairs = 10;

    // Space, then Enter, pressed twice in quick succession on a stored card's Remove, again and again:
    // each first press asks "Do you really want to remove card?", with the keyboard on its Cancel, each
    // second press answers it there, and the keyboard is back on Remove for the next pair. The question
    // is torn down between the two presses of a pair while the second is on its way.
    TEST_F(SampleHostDesktopTest, RemovePressedTwiceAsksAndAnswersEachTime)
    {
        const auto cards = openMode<SaveCardsViewController>("Saved Cards");
        ASSERT_NE(cards, nullptr);
        const auto remove = buttonOf<SaveCardsCell>(cards->tblSaveCards, 0, &SaveCardsCell::btnDeleteCard);
        ASSERT_TRUE(tabUntil(remove));
        const int stored = cards->tblSaveCards.lock()->numberOfRows(0);
        for (const std::string key : { "space", "Return" }) {
            // Each pair goes on whatever became of the one before, as a person's would.
            for (int pair = 0; pair < pairs; ++pair) {
                SCOPED_TRACE(key + ", pair " + std::to_string(pair + 1));
                const auto taken = focusesWhilePressedTwice(key);
                ASSERT_FALSE(taken.empty()) << "the question never came";
                EXPECT_EQ(taken.size(), 2u) << names(taken);
                EXPECT_EQ(taken.front()->accessibilityLabel(), "Cancel") << names(taken);
                EXPECT_EQ(taken.back(), remove()) << names(taken);
                EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr) << "the question is answered";
            }
        }
        EXPECT_EQ(cards->tblSaveCards.lock()->numberOfRows(0), stored) << "no card removed";
        EXPECT_TRUE(results->results.empty());
    }

    // Escape pressed twice in quick succession on the bank's page, again and again: each first press asks
    // "Are you sure you want to cancel?", with the keyboard on its No, each second one answers it there,
    // and the keyboard is back in the page; the customer stays at the bank.
    TEST_F(BankPageQuestionTest, EscapePressedTwiceAsksAndAnswersEachTime)
    {
        const auto page = openBankPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(tabInPageTo(*page, "approve"));
        for (int pair = 0; pair < pairs; ++pair) {
            SCOPED_TRACE("pair " + std::to_string(pair + 1));
            const auto taken = focusesWhilePressedTwice("Escape");
            ASSERT_FALSE(taken.empty()) << "the question never came";
            EXPECT_EQ(taken.size(), 2u) << names(taken);
            EXPECT_EQ(taken.front()->accessibilityLabel(), "No") << names(taken);
            EXPECT_EQ(taken.back(), page) << names(taken);
            EXPECT_EQ(ScreenDriver::presentedAlert(), nullptr) << "the question is answered";
        }
        EXPECT_TRUE(showing<WebPaymentViewController>());
        EXPECT_TRUE(results->results.empty());
    }

    // Escape pressed twice in quick succession on the chooser, again and again: each first press opens
    // the reasons, with the keyboard in them, each second one closes them (their Escape is Continue) and
    // the keyboard is back where it was.
    TEST_F(SampleHostDesktopTest, EscapePressedTwiceOpensAndClosesTheReasonsEachTime)
    {
        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        ASSERT_TRUE(DesktopSession::waitFor(showing<PaymentOptionsView>));
        ASSERT_TRUE(DesktopSession::waitFor([] { return InputDriver::focusedView() != nullptr; }, 5));
        const auto chooser = ScreenDriver::visibleViewController();
        const auto before = InputDriver::focusedView();
        for (int pair = 0; pair < pairs; ++pair) {
            SCOPED_TRACE("pair " + std::to_string(pair + 1));
            const auto taken = focusesWhilePressedTwice("Escape");
            ASSERT_FALSE(taken.empty()) << "the reasons never came";
            EXPECT_EQ(taken.size(), 2u) << names(taken);
            EXPECT_FALSE(taken.front()->isDescendant(chooser->view().get())) << "the reasons had the keyboard: " << names(taken);
            EXPECT_EQ(taken.back(), before) << names(taken);
            EXPECT_EQ(ScreenDriver::visibleViewController(), chooser) << "the reasons are closed";
        }
        EXPECT_TRUE(results->results.empty());
    }

    // Card entry reached with the keyboard from the mode chooser, the focus on the card number.
    class CardEntryDesktopTest : public SampleHostDesktopTest {
    protected:
        std::shared_ptr<CardView> openCardEntry()
        {
            DesktopSession::click(*shop->screen()->view()->subviews().at(2));
            if (!DesktopSession::waitFor(showing<PaymentOptionsView>) || !tabTo("Credit Card"))
                return nullptr;
            DesktopSession::key("Return");
            if (!DesktopSession::waitFor(showing<CardView>))
                return nullptr;
            const auto card = std::dynamic_pointer_cast<CardView>(ScreenDriver::visibleViewController());
            const std::weak_ptr<platform::TextField> number = card->cardNumberTextField;
            return tabUntil([number]() -> std::shared_ptr<platform::View> { return number.lock(); }) ? card : nullptr;
        }

        static std::string numberShown(const CardView& card) { return card.cardNumberTextField.lock()->text(); }
    };

    // The month list is a combo box's popup: Escape closes only it, the typed card and the screen stay;
    // Tab closes it and goes on from the month field.
    TEST_F(CardEntryDesktopTest, EscapeAndTabOnTheOpenMonthListCloseOnlyTheList)
    {
        const auto card = openCardEntry();
        ASSERT_NE(card, nullptr);
        DesktopSession::xdotool({ "type", "--delay", "60", "4111111111111145" });
        ASSERT_TRUE(DesktopSession::waitFor([&] { return numberShown(*card).size() == 19; }, 10));
        const std::weak_ptr<platform::View> monthField = card->monthListButton.lock();
        const auto month = [monthField] { return monthField.lock(); };
        ASSERT_TRUE(tabUntil(month));
        const auto months = card->tblMonthList;
        ASSERT_TRUE(keyReaches("Return", rowOf(months, 0))) << "the list opens with the keyboard in it";

        ASSERT_TRUE(keyReaches("Escape", month));
        EXPECT_TRUE(months.lock()->isHidden());
        DesktopSession::settle(1);
        EXPECT_TRUE(showing<CardView>()) << "Escape did not take the screen's back road";
        EXPECT_TRUE(numberShown(*card) == "4111 1111 1111 1145") << "the typed number stays";
        EXPECT_TRUE(results->results.empty());

        ASSERT_TRUE(keyReaches("Down", rowOf(months, 0))) << "Down opens the list again";
        ASSERT_TRUE(keyReaches("Down", rowOf(months, 1)));
        const std::weak_ptr<platform::View> yearField = card->yearListButton.lock();
        ASSERT_TRUE(keyReaches("Tab", [yearField] { return yearField.lock(); })) << "Tab goes on from the month field";
        EXPECT_TRUE(months.lock()->isHidden());
        EXPECT_TRUE(card->expiryDateTextField.lock()->text().empty()) << "leaving the list chose nothing";
    }

    // Backspace just after a group's blank takes the digit before it.
    TEST_F(CardEntryDesktopTest, BackspaceAfterABlankDeletesTheDigitBeforeIt)
    {
        const auto card = openCardEntry();
        ASSERT_NE(card, nullptr);
        DesktopSession::xdotool({ "type", "--delay", "60", "1234567890" });
        ASSERT_TRUE(DesktopSession::waitFor([&] { return numberShown(*card) == "1234 5678 90"; }, 10));
        DesktopSession::xdotool({ "key", "--delay", "60", "Home", "Right", "Right", "Right", "Right", "Right" });
        DesktopSession::xdotool({ "key", "--delay", "60", "BackSpace", "BackSpace", "BackSpace" });
        EXPECT_TRUE(DesktopSession::waitFor([&] { return numberShown(*card) == "156 7890"; }, 5))
            << "three digits before the blank went, one after another";
    }

    // The sample host with the customer whose session offers cashback coupons.
    class CouponsDesktopTest : public SampleHostDesktopTest {
    protected:
        std::string profile() const override { return demo::DemoPayment::profilePath("coupons"); }
    };

    TEST_F(CouponsDesktopTest, CouponsFurtherDownTheListAreChosenWithTheKeyboard)
    {
        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        ASSERT_TRUE(DesktopSession::waitFor(showing<CouponViewController>));
        const auto coupons = std::dynamic_pointer_cast<CouponViewController>(ScreenDriver::visibleViewController());
        const auto table = coupons->couponTable;
        const auto details = [&](int row) { return buttonOf<couponTableViewCell>(table, row, &couponTableViewCell::viewDetails); };

        ASSERT_TRUE(tabUntil(rowOf(table, 0)));
        EXPECT_TRUE(keyReaches("Tab", details(0)));
        EXPECT_TRUE(keyReaches("Tab", rowOf(table, 1)));
        EXPECT_TRUE(keyReaches("Tab", details(1))) << "on past the first coupon's button";
        ASSERT_TRUE(keyReaches("shift+Tab", rowOf(table, 1)));
        DesktopSession::key("Return");
        ASSERT_TRUE(keyReaches("Down", rowOf(table, 2)));
        ASSERT_TRUE(keyReaches("Down", rowOf(table, 3)));
        ASSERT_TRUE(keyReaches("Down", rowOf(table, 4))) << "the last coupon, scrolled into view";
        DesktopSession::key("space");

        const std::vector<std::int64_t> chosen { coupons->couponList.at(1)["id"].integer(), coupons->couponList.at(4)["id"].integer() };
        ASSERT_TRUE(DesktopSession::waitFor([&] { return shop->payment()->selected_coupon == chosen; }));
        const auto last = std::dynamic_pointer_cast<couponTableViewCell>(rowOf(table, 4)());
        ASSERT_NE(last, nullptr);
        EXPECT_FALSE(last->isSelectedCheckbox.lock()->isHidden()) << "its check mark shows";
    }


    // A UPI request whose withdrawal the gateway refused is followed while the customer pays by Net Banking
    // and the bank declines: the checkout stays up with its wait, the keyboard on it, and the host's own
    // screen, where a second checkout would start, stays covered until the one result.
    TEST_F(BankPageQuestionTest, ADeclineWhileAUPIRequestIsFollowedKeepsTheCheckoutUpUntilTheResult)
    {
        gateway->scriptFault("/upi/cancelupi", { sandbox::Fault::Kind::ServerErrorHtml });
        gateway->scriptFault("/upi/cancelupi", { sandbox::Fault::Kind::Delay, 8 });
        gateway->bankRoad().decideAtOnce(sandbox::BankRoad::Decision::decline);
        const auto address = openMode<UPIView>("UPI");
        ASSERT_NE(address, nullptr);
        address->txtUPIAdd.lock()->setText("wait@upi");
        address->btnPayAction(nullptr);
        ASSERT_TRUE(DesktopSession::waitFor(showing<UPIPaymentView>));
        DesktopSession::settle(1);
        DesktopSession::key("Escape");
        ASSERT_TRUE(DesktopSession::waitFor(showing<UPIView>, 10)) << "the withdrawal refused, the screen closes";
        DesktopSession::key("Escape");
        ASSERT_TRUE(DesktopSession::waitFor(showing<PaymentOptionsView>, 5));
        ASSERT_TRUE(tabTo("Net Banking"));
        DesktopSession::key("Return");
        ASSERT_TRUE(DesktopSession::waitFor(showing<ListOptionsView>));
        ASSERT_TRUE(tabTo("Harbour Bank"));
        DesktopSession::key("Return");
        ASSERT_TRUE(DesktopSession::waitFor(showing<KovViewController>)) << "declined at once, the checkout waits";

        DesktopSession::settle(2);
        EXPECT_TRUE(results->results.empty());
        EXPECT_TRUE(showing<KovViewController>()) << "the host's own screen is still covered";
        const auto focused = InputDriver::focusedView();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->accessibilityLabel(), "The UPI request is being withdrawn...");
        if (const char* shot = std::getenv("TARNWICK_WAIT_SCREENSHOT"))
            shop->window()->widget()->grab().save(shot);
        for (const char* key : { "Return", "space", "Escape", "Tab" })
            DesktopSession::key(key);
        DesktopSession::click(*shop->screen()->view()->subviews().at(2));
        DesktopSession::settle(1);
        EXPECT_EQ(sessionStarts(), 1U) << "no second checkout";

        ASSERT_TRUE(DesktopSession::waitFor([this] { return !results->results.empty(); }, 20));
        EXPECT_EQ(results->results.front()["result"].string(), "payment_failed");
        const auto requests = gateway->receivedRequests().size();
        DesktopSession::settle(4);
        EXPECT_EQ(results->results.size(), 1U);
        EXPECT_EQ(gateway->receivedRequests().size(), requests) << "nothing polled after the result";
        EXPECT_EQ(sessionStarts(), 1U);
    }

} // namespace
} // namespace tarnwick::desktop
