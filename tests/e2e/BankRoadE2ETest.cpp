/*
 * Runs the checkout against a local sandbox gateway and checks how each ending of the bank page
 * reaches the host, from an approved payment to a killed renderer or an unknown certificate
 * authority. A test opens a checkout, arranges what the gateway or the bank does next, pushes the
 * bank page with pay() and waits for host->results to fill. openCheckout() has to come first,
 * because pay() and the card encryption read the token and the public key that the session brings.
 * Tests that loop over cases share one gateway and one host, so each round clears the results and
 * opens a checkout of its own.
 */
#include "MerchantHash.h"
#include "SandboxCheckoutTest.h"
#include "SandboxGateway.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/modes/PaymentOptionsView.h"
#include "checkout/session/KovViewController.h"
#include "checkout/session/TimeProgress.h"
#include "checkout/session/WebPaymentViewController.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/web/WebView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

#include <signal.h>

namespace tarnwick {
namespace {

    using platform::Json;
    using platform::testing::ScreenDriver;
    using sandbox::BankRoad;
    using S = StaticDataModel;

    // The session starts for real against the sandbox, and the bank page is then handed a form as a
    // payment screen would hand it.
    class BankRoadE2ETest : public SandboxCheckoutTest {
    protected:
        // Plain HTTP unless a derived fixture asks otherwise. The "TLS refused" case depends on
        // this, since it speaks https to the same port.
        explicit BankRoadE2ETest(bool overHttps = false)
            : SandboxCheckoutTest("e2e-bank-salt-51", {}, overHttps)
        {
        }

        // Opens the checkout and waits for its session and the first screen it pushes, which would
        // otherwise come over the screens a test pushes.
        void openCheckout()
        {
            SandboxCheckoutTest::openCheckout("E2E-BANK-1");
            ASSERT_NE(checkout, nullptr);
            // The token alone is not enough: the chooser may be pushed after it arrives and would
            // then land on top of the bank page.
            ASSERT_TRUE(waitFor([this] { return payment->access_token.has_value() && top<PaymentOptionsView>() != nullptr; }));
        }
        // Pushes the bank page with `form` (the access key added) and returns it.
        std::shared_ptr<WebPaymentViewController> pay(BankPage::Params form)
        {
            // The KovViewController sits at the front of the checkout's stack and is itself the
            // PaymentCallBack, so the bank page reports its outcome to it.
            const auto kov = std::dynamic_pointer_cast<KovViewController>(checkout->viewControllers().front());
            auto bank = std::dynamic_pointer_cast<WebPaymentViewController>(
                platform::Storyboard::named("PayWithTarnwick")->instantiateViewController("WebPaymentViewController"));
            bank->paymentCallback = std::static_pointer_cast<PaymentCallBack>(kov);
            bank->payment = payment;
            // `form` is a copy, so the token goes into this payment only and the shared netBanking
            // stays as it was for the next round.
            form["access_key"] = *payment->access_token;
            bank->setUp(form);
            checkout->pushViewController(bank, true);
            return bank;
        }
        bool checkoutIsOpen() const { return hostScreen->presentedViewController() == checkout; }
        // The bank road's pages from here on are those of the gateway at `base`.
        void bankRoadAt(const std::string& base)
        {
            // Starts from the settings in force and changes the base address alone, so the CA
            // bundle and the rest carry over. Called after openCheckout(), it leaves the session
            // start on the working gateway and diverts only what follows.
            CheckoutSettings settings = CheckoutSettings::current();
            settings.testBaseUrl = base;
            CheckoutSettings::apply(settings);
        }
        // The checkout ended with one result, `result`, and the bank page is gone with it.
        void expectOneResultAndAClosedCheckout(const std::weak_ptr<WebPaymentViewController>& bank,
            const std::string& result, const std::string& what)
        {
            // The caller passes a weak pointer, because a strong one would keep the page alive and
            // expired() could not come true. The number of results is checked last, after the
            // checkout has closed, so that a second result sent while closing is counted too.
            ASSERT_TRUE(waitFor([this] { return !host->results.empty(); })) << what;
            EXPECT_EQ(host->results[0]["result"], Json(result)) << what;
            EXPECT_TRUE(waitFor([&] { return !checkoutIsOpen() && bank.expired(); })) << what;
            EXPECT_EQ(host->results.size(), 1U) << what;
        }
        // The first form posted to the submit path, or nothing when none has arrived.
        std::optional<sandbox::GatewayRequest> submitted() const
        {
            for (const auto& request : gateway->receivedRequests())
                if (request.path == BankRoad::submitPath)
                    return request;
            return std::nullopt;
        }
        // Uses the public key out of the session's payment data, so it needs an open checkout.
        std::string encrypted(const std::string& text) const
        {
            return FieldEncryption::rsaEncryption(text, (*payment->payment_data)["public_key"].string());
        }
        // The four fields typed from a card are encrypted; the option, the card type and the
        // coupon list go in plain.
        BankPage::Params card(const std::string& number) const
        {
            return { { "paymentoption", "creditcardview" }, { "card_num", encrypted(number) },
                { "name_on_card", encrypted("Asha Rao") }, { "exp_date", encrypted("12/2040") },
                { "cvv", encrypted("123") }, { "cardType", "visa" }, { "selected_coupon", "[]" } };
        }

        // Quotes, an ampersand, angle brackets and a UTF-8 letter are in here on purpose: they
        // would break a form whose values were put into the page unescaped.
        const BankPage::Params netBanking { { "paymentoption", "netbankingview" }, { "bankname", "HDFB" },
            { "selected_coupon", "[]" }, { "otherbankname", "O'Neil \"&\" <b> caf\xC3\xA9" },
            { "emi_dict", R"({"plan":"3 months","note":"it's <fine> & \"done\""})" } };
    };

    TEST_F(BankRoadE2ETest, AnApprovedPaymentReachesTheHostWithTheGatewaysData)
    {
        openCheckout();
        // With a decision set beforehand the bank answers by itself, and no button on its page has
        // to be pressed.
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        pay(netBanking);
        ASSERT_TRUE(waitFor([this] { return !host->results.empty(); }));
        const Json& result = host->results[0];
        EXPECT_EQ(result["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ(result["payment_response"]["status"], Json("success"));
        EXPECT_EQ(result["payment_response"]["txnid"], Json("E2E-BANK-1"));
        EXPECT_EQ(result["payment_response"]["amount"], Json("499.00"));
        // 499.00 and 1.5 % of it make 506.485, which is rounded to 506.49.
        EXPECT_EQ(result["payment_response"]["net_amount_debit"], Json("506.49")) << "with the 1.5 % net banking fee";
        EXPECT_EQ(result["payment_response"]["mode"], Json("netbankingview"));
        EXPECT_TRUE(waitFor([this] { return !checkoutIsOpen(); }));
        EXPECT_EQ(hostRoot->presentedViewController(), hostScreen);

        const auto form = submitted();
        ASSERT_TRUE(form);
        // The test hands in six entries, the five of netBanking and the access key. The posted
        // form is larger, with fields such as mode_selected, checkboxdebit and isMobile that the
        // test never set.
        EXPECT_EQ(form->form.size(), 20U);
        // The gateway must get these back character for character, which shows that the special
        // characters survived the way through the page.
        EXPECT_EQ(form->field("otherbankname"), netBanking.at("otherbankname"));
        EXPECT_EQ(form->field("emi_dict"), netBanking.at("emi_dict"));
        EXPECT_EQ(form->field("mode_selected"), "netbankingview");
        EXPECT_EQ(form->field("checkboxdebit"), "off");
        EXPECT_EQ(form->field("isMobile"), "1");
        // Checked at the end, when the checkout has closed, so that a late second result would
        // show.
        EXPECT_EQ(host->results.size(), 1U);
    }

    TEST_F(BankRoadE2ETest, ADeclinedPaymentFails)
    {
        openCheckout();
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::decline);
        pay(netBanking);
        ASSERT_TRUE(waitFor([this] { return !host->results.empty(); }));
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_FAILED_CODE));
        EXPECT_EQ(host->results[0]["payment_response"]["error_Message"], Json("Transaction declined by the bank"));
    }

    TEST_F(BankRoadE2ETest, ConfirmingBackOnTheBanksPageEndsWithBankBackPressed)
    {
        // No decision is set here, so the bank's page stays open and waits, which leaves time to
        // read it and go back.
        openCheckout();
        const auto bank = pay(netBanking);
        ASSERT_TRUE(waitFor([&] {
            const auto page = bank->webView.lock();
            return page && page->currentUrl() == gateway->baseUrl() + BankRoad::submitPath;
        }));
        // The address changes when the page starts to arrive: ask again until its table is there.
        std::optional<std::string> shown;
        // The script's answer arrives later through the callback, so each attempt clears `shown`
        // and waits for a new one. An empty text means the table is not there yet, and the waitFor
        // below then asks again. `shown` lives outside the lambda because a slow answer may arrive
        // after its attempt has given up.
        const auto readPage = [&] {
            shown.reset();
            bank->webView.lock()->evaluateJavaScript(
                "document.querySelector('table') ? document.body.innerText : ''", [&shown](std::string text) { shown = text; });
            return waitFor([&shown] { return shown.has_value(); }) && !shown->empty();
        };
        ASSERT_TRUE(waitFor(readPage));
        for (const char* line : { "Sandbox Book Store", "E2E-BANK-1", "Harbour Bank", "Net banking", "\u20B9506.49" })
            EXPECT_NE(shown->find(line), std::string::npos) << line << " on the bank's page:\n" << *shown;
        bank->btnBackNav(nullptr);
        // Going back raises a question first, and the payment ends only once it is answered with
        // "Yes".
        ASSERT_TRUE(ScreenDriver::tapAlertAction("Yes"));
        ASSERT_TRUE(waitFor([this] { return !host->results.empty(); }));
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_BANK_BACK_PRESSED_CODE));
        // This response is a fixed object and carries no transaction data, unlike that of an
        // approved or declined payment.
        EXPECT_EQ(host->results[0]["payment_response"], *Json::parse(R"({"Error": "bank_back_pressed"})"));
        EXPECT_TRUE(waitFor([this] { return !checkoutIsOpen(); }));
    }

    TEST_F(BankRoadE2ETest, AnEncryptedCardIsDecryptedAndPaid)
    {
        openCheckout();
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        // Success here means the gateway could read the fields that were encrypted with the
        // session's key.
        pay(card("4111111111111111"));
        ASSERT_TRUE(waitFor([this] { return !host->results.empty(); }));
        EXPECT_EQ(host->results[0]["result"], Json(S::TXN_SUCCESS_CODE));
        EXPECT_EQ(host->results[0]["payment_response"]["mode"], Json("creditcardview"));
    }

    TEST_F(BankRoadE2ETest, ABadCardReturnsToTheScreenBeforeWithoutAResult)
    {
        openCheckout();
        // An empty screen stands in for the card form, so the test can tell that the checkout
        // returned to exactly the screen below the bank page. It is pushed without animation,
        // before pay() puts the bank page over it.
        const auto cardScreen = std::make_shared<platform::ViewController>();
        checkout->pushViewController(cardScreen, false);
        // Only the last digit differs from the card that is paid above, which spoils the Luhn
        // checksum: the sum is 31 instead of 30.
        pay(card("4111111111111112"));
        ASSERT_TRUE(waitFor([&] { return checkout->topViewController() == cardScreen; }));
        EXPECT_TRUE(checkoutIsOpen());
        EXPECT_TRUE(host->results.empty());
        // The customer may try again after a bad card, so the session's time limit has to be
        // running; the wait allows for a timer that is started again a little later.
        EXPECT_TRUE(waitFor([] {
            const auto& timer = TimeProgress::timeProgress().timer;
            return timer && timer->isValid();
        })) << "the countdown carries on";
    }

    TEST_F(BankRoadE2ETest, AFormTheGatewayRefusesGoesStraightToItsCompletionPage)
    {
        // Each case spoils one field of an otherwise good form. An unknown bank may be corrected
        // and tried again, while a coupon list that is not a list, "three" in place of "[]", ends
        // without a retry.
        const struct {
            std::string field;
            std::string value;
            std::string result;
            std::string message;
        } cases[] = {
            { "bankname", "NO-SUCH-BANK", S::TXN_ERROR_RETRY_FAILED_CODE, "Unknown bank" },
            { "selected_coupon", "three", S::TXN_ERROR_NO_RETRY_CODE, "Invalid payment request" },
        };
        for (const auto& c : cases) {
            host->results.clear();
            openCheckout();
            BankPage::Params form = netBanking;
            form[c.field] = c.value;
            // No decision is set, so a bank page would wait for good; that a result comes at all
            // shows the bank's page was passed over.
            pay(form);
            ASSERT_TRUE(waitFor([this] { return !host->results.empty(); })) << c.field;
            EXPECT_EQ(host->results[0]["result"], Json(c.result));
            EXPECT_EQ(host->results[0]["payment_response"]["error_Message"], Json(c.message));
            // The next round opens a checkout on the same host screen, so this one has to be gone
            // first.
            ASSERT_TRUE(waitFor([this] { return !checkoutIsOpen(); }));
        }
    }

    TEST_F(BankRoadE2ETest, EveryCompletionPageGivesItsResult)
    {
        // An object reaches the host as an object, and its error fields choose the result code.
        // Anything else counts as failed and arrives as text: no data gives "", a string keeps its
        // JSON quotes, and an array gives "[1,2]". The "</script>" in the string would end the
        // page's script early if it were written there unescaped.
        const struct {
            std::optional<nlohmann::ordered_json> responseData;
            std::string result;
            Json paymentResponse;
        } cases[] = {
            { nlohmann::ordered_json { { "flag", 1 }, { "error_status", "fail" } }, S::TXN_ERROR_RETRY_FAILED_CODE,
                *Json::parse(R"({"flag":1,"error_status":"fail"})") },
            { nlohmann::ordered_json { { "flag", 1 }, { "error", "noretry" } }, S::TXN_ERROR_NO_RETRY_CODE,
                *Json::parse(R"({"flag":1,"error":"noretry"})") },
            { nlohmann::ordered_json { { "flag", 1 }, { "error_status", "blocked" } }, S::TXN_ERROR_TXN_NOT_ALLOWED_CODE,
                *Json::parse(R"({"flag":1,"error_status":"blocked"})") },
            { std::nullopt, S::TXN_FAILED_CODE, Json("") },
            { nlohmann::ordered_json("no object </script>"), S::TXN_FAILED_CODE, Json("\"no object </script>\"") },
            { nlohmann::ordered_json::array({ 1, 2 }), S::TXN_FAILED_CODE, Json("[1,2]") },
        };
        for (const auto& c : cases) {
            host->results.clear();
            openCheckout();
            gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
            // Set in each round after the approval, so the bank leads on to the completion page
            // and the scripted data decides the result, not the approval.
            gateway->bankRoad().scriptNextCompletion(c.responseData);
            pay(netBanking);
            ASSERT_TRUE(waitFor([this] { return !host->results.empty(); })) << c.result;
            EXPECT_EQ(host->results[0]["result"], Json(c.result));
            EXPECT_EQ(host->results[0]["payment_response"].compact(), c.paymentResponse.compact()) << c.result;
            ASSERT_TRUE(waitFor([this] { return !checkoutIsOpen(); }));
        }
    }

    TEST_F(BankRoadE2ETest, APageOfTheBankRoadThatCannotLoadEndsTheCheckoutWithServerError)
    {
        // A gateway is started only to learn a port that was free. It goes at the end of the
        // block, so nothing listens there any more and a connection is refused.
        std::string closedBase;
        {
            sandbox::SandboxSettings settings;
            settings.https = false;
            sandbox::SandboxGateway closed(settings);
            ASSERT_TRUE(closed.start());
            closedBase = closed.baseUrl();
        }
        // The fixture's gateway speaks plain HTTP, so a TLS handshake on its port cannot succeed.
        const std::string tlsRefusingBase = "https://127.0.0.1:" + std::to_string(gateway->port());
        const struct {
            const char* what;
            std::function<void()> arrange;
            std::string response;
        } cases[] = {
            { "connection refused", [&] { bankRoadAt(closedBase); }, "net::ERR_CONNECTION_REFUSED" },
            { "unknown host", [&] { bankRoadAt("https://no-such-host.invalid"); }, "net::ERR_NAME_NOT_RESOLVED" },
            { "TLS refused", [&] { bankRoadAt(tlsRefusingBase); }, "net::ERR_SSL_PROTOCOL_ERROR" },
            { "connection dropped at the submit",
                [&] { gateway->scriptFault(BankRoad::submitPath, sandbox::Fault { sandbox::Fault::Kind::DropConnection }); },
                "net::ERR_CONTENT_LENGTH_MISMATCH" },
            { "connection dropped at the bank",
                [&] {
                    // The approval makes the page move on to the authorize path by itself; without
                    // it the dropped connection there would never be met.
                    gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
                    gateway->scriptFault(BankRoad::authorizePath, sandbox::Fault { sandbox::Fault::Kind::DropConnection });
                },
                "net::ERR_CONTENT_LENGTH_MISMATCH" },
        };
        for (const auto& c : cases) {
            host->results.clear();
            // The round before may have left a broken address or a standing approval, so both are
            // put back before the session starts.
            bankRoadAt(gateway->baseUrl());
            gateway->bankRoad().decideAtOnce(std::nullopt);
            openCheckout();
            // Comes after openCheckout(), so the session starts undisturbed and the fault meets
            // only the bank page.
            c.arrange();
            std::weak_ptr<WebPaymentViewController> bank = pay(netBanking);
            expectOneResultAndAClosedCheckout(bank, S::TXN_ERROR_SERVER_ERROR_CODE, c.what);
            EXPECT_EQ(host->results[0]["payment_response"], Json(c.response)) << c.what;
        }
    }

    TEST_F(BankRoadE2ETest, ABankPageWhoseRendererIsKilledEndsTheCheckoutWithServerError)
    {
        openCheckout();
        std::weak_ptr<WebPaymentViewController> bank = pay(netBanking);
        qint64 renderer = 0;
        // The process id is 0 until a renderer runs, and kill() with 0 would signal the test's own
        // process group, hence the check for a positive id. It is read together with the address,
        // so it belongs to the process that shows the submitted page.
        ASSERT_TRUE(waitFor([&] {
            const auto page = bank.lock()->webView.lock();
            const auto* view = qobject_cast<QWebEngineView*>(page->widget());
            renderer = view ? view->page()->renderProcessPid() : 0;
            return renderer > 0 && page->currentUrl() == gateway->baseUrl() + BankRoad::submitPath;
        }));
        ASSERT_EQ(::kill(static_cast<pid_t>(renderer), SIGKILL), 0);
        // The page had already arrived, so this ending comes from the loss of the process and not
        // from a failed load.
        expectOneResultAndAClosedCheckout(bank, S::TXN_ERROR_SERVER_ERROR_CODE, "killed renderer");
        EXPECT_EQ(host->results[0]["payment_response"], Json("The page's renderer process was killed."));
    }

    // The sandbox serves HTTPS under a certificate authority of its own, which the CA bundle names.
    class BankRoadOverHttpsE2ETest : public BankRoadE2ETest {
    protected:
        BankRoadOverHttpsE2ETest()
            : BankRoadE2ETest(true)
        {
        }
    };

    TEST_F(BankRoadOverHttpsE2ETest, TheBanksPagesLoadUnderTheAuthorityOfTheCaBundle)
    {
        openCheckout();
        gateway->bankRoad().decideAtOnce(BankRoad::Decision::approve);
        std::weak_ptr<WebPaymentViewController> bank = pay(netBanking);
        expectOneResultAndAClosedCheckout(bank, S::TXN_SUCCESS_CODE, "over https");
        EXPECT_EQ(host->results[0]["payment_response"]["txnid"], Json("E2E-BANK-1"))
            << host->results[0]["payment_response"].compact();
        EXPECT_EQ(gateway->baseUrl().rfind("https://", 0), 0U);
        EXPECT_TRUE(submitted());
    }

    TEST_F(BankRoadOverHttpsE2ETest, APageTheCaBundleDoesNotVouchForStaysRefused)
    {
        // A second gateway with a certificate authority that the fixture's CA bundle does not
        // contain.
        sandbox::SandboxSettings strangerSettings;
        sandbox::SandboxGateway stranger(strangerSettings); // HTTPS under an authority of its own
        ASSERT_TRUE(stranger.start());
        const struct {
            const char* what;
            std::function<void(CheckoutSettings&)> arrange;
        } cases[] = {
            { "another authority", [&](CheckoutSettings& settings) { settings.testBaseUrl = stranger.baseUrl(); } },
            { "no CA bundle", [](CheckoutSettings& settings) { settings.caBundlePath.clear(); } },
        };
        for (const auto& c : cases) {
            host->results.clear();
            // Puts back the fixture's gateway and bundle, since the round before left one of them
            // changed and the session could not start with it.
            CheckoutSettings settings = CheckoutSettings::current();
            settings.testBaseUrl = gateway->baseUrl();
            settings.caBundlePath = caFile.string();
            ASSERT_TRUE(CheckoutSettings::apply(settings));
            openCheckout();
            // The session is already open under good settings, so the certificate is refused at
            // the bank page and not at the start.
            c.arrange(settings);
            ASSERT_TRUE(CheckoutSettings::apply(settings));
            std::weak_ptr<WebPaymentViewController> bank = pay(netBanking);
            expectOneResultAndAClosedCheckout(bank, S::TXN_ERROR_SERVER_ERROR_CODE, c.what);
            EXPECT_EQ(host->results[0]["payment_response"], Json("net::ERR_CERT_AUTHORITY_INVALID")) << c.what;
        }
        EXPECT_FALSE(submitted()) << "nothing was posted to a page no authority vouches for";
        stranger.stop();
    }

} // namespace
} // namespace tarnwick
