/*
 * Pays with stored cards by working the checkout's screens against a sandbox gateway, then checks
 * the gateway's own rules for such payments. A screen test opens the card list with
 * openSavedCards(), acts on its controls, waits for result(), and compares what the host was told
 * with the form the gateway received. The bank's decision has to be set before Pay is tapped where
 * the card would otherwise be asked about on the bank's page. The last two tests go round the card
 * screen: one posts removals over HTTP, the other hands requests straight to the sandbox's
 * classes.
 */
#include "BankRoad.h"
#include "PostedPayment.h"
#include "SavedCardEndpoints.h"
#include "SandboxCheckoutTest.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/host/Constants.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/kit/CancelConfirmation.h"
#include "checkout/savedcards/SaveCardsCell.h"
#include "checkout/savedcards/SaveCardsViewController.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace tarnwick {
namespace {

    using platform::IndexPath;
    using platform::Json;
    using platform::testing::ControlDriver;
    using platform::testing::ScreenDriver;
    using sandbox::BankRoad;
    using S = StaticDataModel;

    // A customer who pays with the cards the sandbox stored for them (asha@example.com: 9001 visa, asked
    // on the bank's page; 9002 approved at once; 9003 declined at once; 9004 refused as card data).
    class SavedCardsE2ETest : public SandboxCheckoutTest {
    protected:
        SavedCardsE2ETest()
            : SandboxCheckoutTest("e2e-saved-salt-27")
        {
        }

        // Returns null as soon as a step fails, so callers assert on the result before using the
        // screen.
        std::shared_ptr<SaveCardsViewController> openSavedCards()
        {
            // The steps build on one another: the saved-card mode can be tapped once the chooser
            // is open, and the card screen comes up some time after the tap, which is why its
            // arrival is waited for.
            if (!openChooser() || !tapMode(Constants::SavedCardOption)
                || !waitFor([this] { return top<SaveCardsViewController>() != nullptr; }))
                return nullptr;
            const auto screen = top<SaveCardsViewController>();
            // Laid out here so that the tests can go straight on to reading cells and tapping
            // controls.
            ControlDriver::layout(*screen->view());
            return screen;
        }
        // Reads the numbers from the cells themselves, not from the payment's list, so a
        // comparison covers what the customer would see. The result keeps table order, which lets
        // tests use its positions as row numbers.
        static std::vector<std::string> rows(SaveCardsViewController& screen)
        {
            std::vector<std::string> numbers;
            auto& table = *screen.tblSaveCards.lock();
            for (int row = 0; row < table.numberOfRows(0); ++row) {
                // A cell of another type becomes "?" and a label without text becomes an empty
                // string. Either way the row still counts, so the mismatch shows at its own
                // position.
                const auto cell = std::dynamic_pointer_cast<SaveCardsCell>(table.cellForRow(IndexPath::forRow(row)));
                numbers.push_back(cell ? cell->lblCardNumber.lock()->text().value_or("") : "?");
            }
            return numbers;
        }
        // Picks the card in `row`, types the CVV into the field and taps Pay.
        static bool pay(SaveCardsViewController& screen, int row, const std::string& cvv)
        {
            // The chain stops at the first step that fails. Typing has to report as many
            // characters as the CVV has, four for "4821"; if the field took fewer, Pay is not
            // tapped and a cut-off CVV is never sent.
            return ControlDriver::selectRow(*screen.tblSaveCards.lock(), IndexPath::forRow(row))
                && ControlDriver::type(*screen.txtField.lock(), cvv) == static_cast<int>(cvv.size())
                && ControlDriver::tap(*screen.btnPay.lock());
        }
        // Opens a field of the submitted form with the gateway's key pair. It gives "?" when no
        // form was submitted or the field does not decrypt, so the caller's comparison fails with
        // a readable value instead of dereferencing nothing.
        std::string decrypted(const std::string& field) const
        {
            const auto form = submitted();
            return form ? gateway->keyPair().decryptBase64(form->field(field)).value_or("?") : "?";
        }
    };

    TEST_F(SavedCardsE2ETest, AStoredCardPaysWithItsCvvWhichOnlyTheGatewayReads)
    {
        auto screen = openSavedCards();
        ASSERT_NE(screen, nullptr);
        // The first four and last four digits stay readable. The third number has 15 digits and is
        // grouped 4-6-5, so its last group keeps one X before 0005.
        EXPECT_EQ(rows(*screen), (std::vector<std::string> { "4111 XXXX XXXX 1111", "5555 XXXX XXXX 4444",
                                     "3782 XXXXXX X0005", "6521 XXXX XXXX 0093" }));
        // Row 0 is card 9001, which the bank would ask about on its page. The decision must stand
        // before the payment is posted, as nobody answers that page here.
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        ASSERT_TRUE(pay(*screen, 0, "739"));
        auto outcome = result();
        ASSERT_TRUE(outcome);
        EXPECT_EQ((*outcome)["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ((*outcome)["payment_response"]["mode"], Json("savedcardview"));
        auto form = submitted();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->field("paymentoption"), "savedcardview");
        EXPECT_EQ(form->field("saved_card_id"), "9001");
        EXPECT_EQ(form->field("cardType"), "visa");
        // "off" goes with a real CVV; a payment without one posts "on" together with "0", as the
        // cases of the last test show.
        EXPECT_EQ(form->field("checkboxdebit"), "off");
        // Comparing the decrypted value shows both that the field was encrypted for this gateway
        // and that the typed digits survived.
        EXPECT_EQ(decrypted("saved_card_cvv"), "739");
        // A second report to the host for the same payment would make this 2.
        EXPECT_EQ(host->results.size(), 1U);
    }

    TEST_F(SavedCardsE2ETest, AStoredCardTheBankDeclinesFails)
    {
        auto screen = openSavedCards();
        ASSERT_NE(screen, nullptr);
        // Row 2 is card 9003, the 15-digit one, paid with a four-digit CVV. No decision is set
        // beforehand because this card is declined at once.
        ASSERT_TRUE(pay(*screen, 2, "4821"));
        const auto outcome = result();
        ASSERT_TRUE(outcome);
        EXPECT_EQ((*outcome)["result"], Json(S::TXN_FAILED_CODE));
        EXPECT_EQ(submitted()->field("saved_card_id"), "9003");
        EXPECT_EQ(decrypted("saved_card_cvv"), "4821");
    }

    TEST_F(SavedCardsE2ETest, ARemovedCardIsGoneInTheCustomersNextCheckout)
    {
        auto screen = openSavedCards();
        ASSERT_NE(screen, nullptr);
        auto& table = *screen->tblSaveCards.lock();
        // Row 1 is the card ending in 4444. The cast can give null, so the cell is tested before
        // its button is reached.
        const auto cell = std::dynamic_pointer_cast<SaveCardsCell>(table.cellForRow(IndexPath::forRow(1)));
        ASSERT_TRUE(cell && ControlDriver::tap(*cell->btnDeleteCard.lock()));
        // Tapping delete only brings up a question; the removal goes ahead after OK.
        ASSERT_TRUE(ScreenDriver::tapAlertAction("OK"));
        // The removal finishes later, so the test waits for the payment's list to go from four
        // cards to three before it reads the rows.
        ASSERT_TRUE(waitFor([&] { return payment->savedCards.size() == 3; }));
        EXPECT_EQ(rows(*screen), (std::vector<std::string> { "4111 XXXX XXXX 1111", "3782 XXXXXX X0005",
                                     "6521 XXXX XXXX 0093" }));
        // The customer leaves this checkout, then opens another one.
        screen->kovCallBack->transactionResponse(CancelConfirmation::cancelledData, S::TXN_USERCANCELLED_CODE);
        // Both conditions matter: the host must have its result and the old checkout must be off
        // the host's screen before another one is opened on it.
        ASSERT_TRUE(waitFor([this] { return !host->results.empty() && !hostScreen->presentedViewController(); }));
        // Drops the cancellation, so that it cannot be taken for an outcome of the second
        // checkout.
        host->results.clear();
        screen = openSavedCards();
        ASSERT_NE(screen, nullptr);
        // Had the card been dropped from the first screen's list alone, the new checkout would
        // show four rows again.
        EXPECT_EQ(rows(*screen), (std::vector<std::string> { "4111 XXXX XXXX 1111", "3782 XXXXXX X0005",
                                     "6521 XXXX XXXX 0093" }));
    }

    TEST_F(SavedCardsE2ETest, ADiscountCodeAppliedToAStoredCardIsPaidWith)
    {
        auto screen = openSavedCards();
        ASSERT_NE(screen, nullptr);
        // The CVV goes in before the discount list is opened and is checked in the submitted form
        // at the end, so the test also covers its surviving the trip to the other screen and back.
        // No row is picked here.
        ASSERT_TRUE(ControlDriver::type(*screen->txtField.lock(), "739"));
        screen->btnApplyVoucher(nullptr);
        ASSERT_TRUE(waitFor([this] { return top<DiscountListViewController>() != nullptr; }));
        const auto list = top<DiscountListViewController>();
        ControlDriver::layout(*list->view());
        ControlDriver::type(*list->txtVoucherCode.lock(), "VISA15");
        ASSERT_TRUE(ControlDriver::tap(*list->btnApplyVoucher.lock()));
        // The applied code is confirmed in an alert on top of the list, and the way back to the
        // cards leads through that alert's okay action.
        ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<CustomAlertViewController>(list->presentedViewController()) != nullptr; }));
        std::dynamic_pointer_cast<CustomAlertViewController>(list->presentedViewController())->btnOkayAction(nullptr);
        // Compares with the same screen object, not just its type: a new card screen would have
        // lost the typed CVV.
        ASSERT_TRUE(waitFor([&] { return top<SaveCardsViewController>() == screen; }));
        EXPECT_EQ(screen->discountCode, "VISA15");
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        ASSERT_TRUE(ControlDriver::tap(*screen->btnPay.lock()));
        const auto outcome = result();
        ASSERT_TRUE(outcome);
        EXPECT_EQ((*outcome)["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ(submitted()->field("discount_code"), "VISA15");
        EXPECT_EQ(decrypted("saved_card_cvv"), "739");
    }

    TEST_F(SavedCardsE2ETest, TheSandboxRemovesOnlyACardTheSessionsCustomerStillHas)
    {
        ASSERT_TRUE(openChooser());
        // The access key of the open checkout tells the endpoint whose cards it may touch, which
        // is why the test needs a session although it taps nothing further.
        const std::string accessKey = payment->access_token.value_or("");
        httplib::Client client(gateway->baseUrl());
        // The cases run in order and share one gateway. The last two send the same request: the
        // first removes 9002 and gets status 1, the second finds it gone and gets 0.
        const struct {
            std::string name;
            std::string accessKey;
            std::string savedCardId;
            int status;
        } cases[] = {
            { "unknown session", "no-such-key", "9001", 0 },
            { "not the customer's card", accessKey, "9999", 0 },
            { "the customer's card", accessKey, "9002", 1 },
            { "already removed", accessKey, "9002", 0 },
        };
        for (const auto& c : cases) {
            const auto reply = client.Post(sandbox::SavedCardEndpoints::deletePath,
                httplib::Params { { "access_key", c.accessKey }, { "saved_card_id", c.savedCardId } });
            // This checks that a reply came at all; a refused removal also replies, with its
            // status in the JSON body.
            ASSERT_TRUE(reply) << c.name;
            EXPECT_EQ(Json::parse(reply->body).value_or(Json())["status"], Json(c.status)) << c.name;
        }
        // Four cards less the single successful removal. The refused requests must not have taken
        // any.
        EXPECT_EQ(gateway->storedCards().of("asha@example.com").size(), 3U);
    }

    // The sandbox's bank road for a stored card: the CVV (or "0" with the no-CVV box) must decrypt to a
    // usable one, the card must be the customer's, and its outcome decides the rest.
    TEST(SavedCardRoadTest, TheStoredCardAndItsCvvDecide)
    {
        // The gateway is never started: its parts are called directly, without a server or a
        // connection.
        sandbox::SandboxGateway gateway;
        const std::string accessKey = gateway.sessions().open({ { "txnid", "T-1" }, { "email", "asha@example.com" } }, 499);
        // Builds a complete submission in which just the card, the CVV and the no-CVV box vary, so
        // that a refusal can be put down to those three.
        const auto form = [&](const std::string& savedCardId, const std::string& cvv, const std::string& noCvvBox) {
            sandbox::GatewayRequest request { "POST", BankRoad::submitPath, {} };
            // Each known field is first posted blank and then overwritten where a value matters,
            // so no case is refused for a field that is absent.
            for (const char* name : sandbox::PostedPayment::fieldNames)
                request.form[name] = "";
            // An empty CVV is posted as an empty field, not as the encryption of an empty text.
            // The other CVVs are encrypted with this gateway's public key, or they would not
            // decrypt.
            for (const auto& [name, value] : std::map<std::string, std::string> { { "access_key", accessKey },
                     { "paymentoption", "savedcardview" }, { "mode_selected", "savedcardview" },
                     { "saved_card_id", savedCardId }, { "checkboxdebit", noCvvBox }, { "isMobile", "1" },
                     { "device", "ios" }, { "userAgent", "userAgent" },
                     { "saved_card_cvv", cvv.empty() ? "" : FieldEncryption::rsaEncryption(cvv, gateway.keyPair().publicKeyBase64()) } })
                request.form.insert_or_assign(name, value);
            return request;
        };
        const sandbox::PostedPayment posted(gateway.sessions(), gateway.profile(), gateway.keyPair(), gateway.storedCards());
        const std::string badCard = "Invalid saved card details";
        // Three or four digits pass with the box off, so "739" and "7391" are accepted and "73" is
        // refused. "0" passes just with the box on, and "739" with the box on is refused because
        // the two contradict each other.
        const struct {
            std::string savedCardId;
            std::string cvv;
            std::string noCvvBox;
            std::optional<std::string> refusal;
            // Empty for 9001 because the bank still has to ask, so neither outcome is settled. In
            // the refused cases it is not compared.
            std::optional<bool> approvesAtOnce;
        } cases[] = {
            { "9001", "739", "off", std::nullopt, std::nullopt },
            { "9001", "7391", "off", std::nullopt, std::nullopt },
            { "9001", "0", "on", std::nullopt, std::nullopt },
            { "9002", "739", "off", std::nullopt, true },
            { "9003", "739", "off", std::nullopt, false },
            { "9004", "739", "off", "The bank could not verify the card details", std::nullopt },
            { "9001", "73", "off", badCard, std::nullopt },
            { "9001", "", "off", badCard, std::nullopt },
            { "9001", "0", "off", badCard, std::nullopt },
            { "9001", "739", "on", badCard, std::nullopt },
            { "9999", "739", "off", badCard, std::nullopt },
        };
        for (const auto& c : cases) {
            const auto request = form(c.savedCardId, c.cvv, c.noCvvBox);
            const auto refused = posted.refusal(request);
            const std::string what = c.savedCardId + " with the box " + c.noCvvBox;
            EXPECT_EQ(refused ? std::optional((*refused)["error_Message"].get<std::string>()) : std::nullopt, c.refusal) << what;
            // The outcome is asked for only when the submission was accepted; a refused one never
            // gets as far as the bank's decision.
            if (!refused) {
                EXPECT_EQ(posted.approvesAtOnce(request), c.approvesAtOnce) << what;
            }
        }
    }

} // namespace
} // namespace tarnwick
