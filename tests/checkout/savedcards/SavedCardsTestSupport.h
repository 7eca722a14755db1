/*
 * Sets up the saved-card screen for tests: it builds a session reply, turns it into a payment
 * record, hands the record and the other inputs to a screen made from the storyboard, and pushes
 * that screen on the harness's stack. A test calls open first, because the helpers below read the
 * screen it leaves in the fixture. One key pair serves a whole test suite: its public half goes
 * into the session reply and its private half decrypts what the screen sent.
 */
#pragma once

#include "../modes/ModesTestSupport.h"
#include "GatewayKeyPair.h"
#include "checkout/discount/DiscountScenes.h"
#include "checkout/kit/KitScenes.h"
#include "checkout/savedcards/SaveCardsCell.h"
#include "checkout/savedcards/SaveCardsViewController.h"
#include "checkout/savedcards/SavedCardsScenes.h"
#include "checkout/session/WebPaymentViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::testing {

// The saved-card screen on a checkout's stack, opened with the chooser's inputs, over a session whose
// public key is the test's own (so the test decrypts what the screen encrypts).
class SavedCardsTest : public ::testing::Test {
protected:
    // The ids are mixed, two numbers and one text, so code that handles only one of these forms
    // fails with these cards.
    static inline const std::string threeCards = R"([
        {"saved_card_id":9001,"saved_card_number":"4111 XXXX XXXX 1111","card_type":"visa"},
        {"saved_card_id":"9002","saved_card_number":"5555 XXXX XXXX 4444","card_type":"mastercard"},
        {"saved_card_id":9003,"saved_card_number":"3782 XXXXXX X0005","card_type":"amex"}])";
    static inline const std::string twoCodes = R"([
        {"discount_code":"BOOKS10","description":"10% off","payment_mode":"creditcard"},
        {"discount_code":"FLAT50","description":"Flat 50 off","payment_mode":"debitcard"}])";

    static void SetUpTestSuite() { keys_ = new sandbox::GatewayKeyPair(2048); }
    static void TearDownTestSuite()
    {
        // The pair belongs to the suite and not to a test, so it is freed here and the pointer
        // cleared for the next suite that uses this fixture.
        delete keys_;
        keys_ = nullptr;
    }
    void SetUp() override
    {
        // The scenes have to be registered before open asks the storyboard for the screen by name.
        KitScenes::registerScenes();
        DiscountScenes::registerScenes();
        SavedCardsScenes::registerScenes();
    }

    // The session reply's "data" members besides the cards and codes go in `data` (",..." or empty).
    std::shared_ptr<SaveCardsViewController> open(const std::string& cards = threeCards,
        const std::string& codes = twoCodes, const std::string& data = "", std::optional<double> amount = 1000)
    {
        // The texts are joined unchecked, so cards and codes must each be a complete JSON array.
        // With "[]" for both and no extra data, the inner object reads
        // {"customer_cards":[],"discount_code_list":[]}.
        const std::string reply = R"({"public_key":")" + keys_->publicKeyBase64() + R"(","data":{"customer_cards":)"
            + cards + R"(,"discount_code_list":)" + codes + data + "}}";
        payment = ModesHarness::payment(reply);
        payment->savedCards = (*payment->payment_data)["data"]["customer_cards"].array();
        payment->discountCodeList = (*payment->payment_data)["data"]["discount_code_list"].array();
        payment->selected_coupon = { 3, 7 };
        screen = std::dynamic_pointer_cast<SaveCardsViewController>(
            Constants::getStoryboardInstance()->instantiateViewController("SaveCardsViewController"));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(screen, nullptr);
        // The inputs are all set before the push, so the screen has them when it goes on the stack
        // and is laid out.
        screen->payment = payment;
        screen->payableAmount = amount;
        screen->kovCallBack = callback;
        screen->accessKey = payment->access_token;
        screen->selectedCoupon = payment->selected_coupon;
        screen->publicKey = (*payment->payment_data)["public_key"].optionalString();
        screen->paymentMode = "creditcard";
        harness.push(screen);
        platform::testing::ScreenDriver::layout(*screen);
        return screen;
    }

    platform::TextField& cvvField() const { return *screen->txtField.lock(); }
    platform::TableView& table() const { return *screen->tblSaveCards.lock(); }
    std::shared_ptr<SaveCardsCell> row(int index) const
    {
        // Scrolls first, so that the row is in view when its cell is asked for. Without such a
        // cell the result is null, which callers use to find the end of the list.
        table().scrollToRow(platform::IndexPath::forRow(index));
        return std::dynamic_pointer_cast<SaveCardsCell>(table().cellForRow(platform::IndexPath::forRow(index)));
    }
    static std::string text(const std::weak_ptr<platform::Label>& label) { return label.lock()->text().value_or(""); }
    // A hidden label counts as no error, even if it still carries a text.
    std::string errorLine() const { return screen->lblErrorcvvNumber->isHidden() ? "" : screen->lblErrorcvvNumber->text().value_or(""); }
    // The form of the bank page that Pay opened, if any.
    std::optional<BankPage::Params> bankForm() const
    {
        const auto bank = harness.topAs<WebPaymentViewController>();
        return bank ? std::optional(bank->data()) : std::nullopt;
    }
    static std::optional<std::string> decrypt(const std::string& cipherText) { return keys_->decryptBase64(cipherText); }

    // Declared first and so destroyed last: the screen, the record and the callback are released
    // while the harness still exists.
    ModesHarness harness;
    std::shared_ptr<RecordingCallBack> callback = std::make_shared<RecordingCallBack>();
    std::shared_ptr<Payment> payment;
    std::shared_ptr<SaveCardsViewController> screen;

private:
    static inline sandbox::GatewayKeyPair* keys_ = nullptr;
};

} // namespace tarnwick::testing
