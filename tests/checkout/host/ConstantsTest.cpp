/*
 * Pins the library's fixed values against literals written out here: payment modes, result codes,
 * texts, gateway addresses and colours. The plain tests read the constants directly, while the
 * endpoint tests run with both gateways pointed at known addresses so that complete URLs can be
 * compared. A deliberate change to one of these values has to be made here as well.
 */
#include "FixedGateways.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/boolConstant.h"
#include "checkout/host/color.h"
#include "checkout/host/fontAndSize.h"
#include "checkout/host/stringConstants.h"
#include "paywithtarnwick/StaticDataModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick {
namespace {

using platform::Color;

TEST(ConstantsTest, PaymentModeTableHasNineModesWithTheirIconsAndCodes)
{
    // The key refers to the named constant and is not spelled out, so each row checks that the
    // constant itself finds its entry in the table.
    struct Row {
        const std::string& key;
        const char* name;
        const char* image;
        const char* code;
    };
    // Codes are not unique: saved cards and credit cards both use "creditcard", so a mode cannot
    // be found from its code alone.
    const Row rows[] = {
        { Constants::SavedCardOption, "Saved Cards", "saveCards", "creditcard" },
        { Constants::DebitCardOption, "Debit Card", "DebitIcon", "debitcard" },
        { Constants::CreditCardOption, "Credit Card", "CreditIcon", "creditcard" },
        { Constants::NetBankingOption, "Net Banking", "netBanking", "netbanking" },
        { Constants::WalletsCashCardOption, "Paytm & Wallets", "WalletIcon", "cashcard" },
        { Constants::DebitAtmOption, "Debit+ATM PIN", "DebitATMIcon", "debitatm" },
        { Constants::UpiOption, "UPI", "upi", "upi" },
        { Constants::EmaiOption, "EMI", "emi", "emi" },
        { Constants::olaOption, "Ola-Money", "olaLogo", "ola" },
    };
    // Nine entries in the table and nine keys found below together mean that no further mode has
    // been added unnoticed.
    ASSERT_EQ(Constants::paymentOptionsList.size(), std::size(rows));
    for (const auto& row : rows) {
        // at() throws for a missing key, which fails the test instead of adding an empty entry.
        const auto& entry = Constants::paymentOptionsList.at(row.key);
        EXPECT_EQ(entry.size(), 3U) << row.key;
        EXPECT_EQ(entry.at("name"), row.name);
        EXPECT_EQ(entry.at("image"), row.image);
        EXPECT_EQ(entry.at("code"), row.code);
    }
    // The key ends in "pin" and the displayed name in "PIN". Looking the mode up by its displayed
    // name therefore finds nothing, and the two must not be swapped.
    EXPECT_EQ(Constants::DebitAtmOption, "Debit+ATM pin");
    EXPECT_FALSE(Constants::paymentOptionsList.count("Debit+ATM PIN"));
}

TEST(ConstantsTest, FixedValuesKeepTheirExactSpelling)
{
    EXPECT_EQ(Constants::arrayOfbannerList,
        (std::vector<std::string> { "powered_by_qz_icon", "pci_dss_icon", "bit_ssl", "commando_secure_icon" }));
    // One character on screen but three bytes in UTF-8, so code that counts or cuts by bytes must
    // treat them as a unit.
    EXPECT_EQ(Constants::Inr.size(), 3U);
    EXPECT_EQ(Constants::Inr, "\xE2\x82\xB9");
    EXPECT_EQ(Constants::SessionTime, 15.0F);
    EXPECT_EQ(Constants::storyBoardName, "PayWithTarnwick");
    // These texts are compared character for character, so even a changed space or capital fails
    // here.
    EXPECT_EQ(stringConstants::localErrorMessage, "Sorry,Something went wrong");
    EXPECT_EQ(stringConstants::failedTransactionMessage, "Do you really want to failed the transaction?");
    EXPECT_EQ(stringConstants::sessionExpiryNotification, "SessionExpiry");
    EXPECT_EQ(fontAndSize::menuItemFont, "Helvetica-Bold");
    EXPECT_EQ(fontAndSize::NaviTitleFontSize, 17.0);
}

TEST(ConstantsTest, ResultCodesReadExactly)
{
    // The host receives these texts as the "result" of a checkout and may compare against them, so
    // a changed letter changes what the host sees. They are kept exactly as they stand.
    const std::pair<const std::string&, const char*> codes[] = {
        { StaticDataModel::TXN_SUCCESS_CODE, "payment_successfull" },
        { StaticDataModel::TXN_FAILED_CODE, "payment_failed" },
        { StaticDataModel::TXN_TIMEOUT_CODE, "txn_session_timeout" },
        { StaticDataModel::TXN_BACKPRESSED_CODE, "back_pressed" },
        { StaticDataModel::TXN_USERCANCELLED_CODE, "user_cancelled" },
        { StaticDataModel::TXN_USER_FAILED_CODE, "user_failed" },
        { StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE, "error_server_error" },
        { StaticDataModel::TXN_ERROR_NO_RETRY_CODE, "error_noretry" },
        { StaticDataModel::TXN_ERROR_TXN_NOT_ALLOWED_CODE, "trxn_not_allowed" },
        { StaticDataModel::TXN_INVALID_INPUT_DATA_CODE, "invalid_input_data" },
        { StaticDataModel::TXN_ERROR_RETRY_FAILED_CODE, "retry_fail_error" },
        { StaticDataModel::TXN_SESSION_STARTED_CODE, "session_started" },
        { StaticDataModel::TXN_SESSION_EXPIRED_CODE, "session_expired" },
        { StaticDataModel::TXN_SESSION_CANCELLED_CODE_TRUE, "session_expired_cancell_true" },
        { StaticDataModel::TXN_SESSION_CANCELLED_CODE_FALSE, "session_expired_cancell_false" },
        { StaticDataModel::TXN_BANK_BACK_PRESSED_CODE, "bank_back_pressed" },
        { StaticDataModel::TXN_UPI_CANCELLED_CODE, "user_cancelled_upi" },
    };
    for (const auto& [code, text] : codes)
        EXPECT_EQ(code, text);
}

class EndpointTest : public testing::Test {
protected:
    // Each test gets a new fixture, so the fixed addresses are applied before its body runs and
    // the earlier settings return when it ends.
    FixedGateways gateways_;
};

TEST_F(EndpointTest, EveryEndpointIsItsBaseAddressAndPath)
{
    using Endpoint = std::function<std::string()>;
    const std::tuple<Endpoint, Endpoint, const char*> pairs[] = {
        { Constants::DefaultUrl, Constants::DefaultUrl_TEST, "/webservice/initiateLink" },
        { Constants::submitPayment, Constants::submitPayment_TEST, "/webservice/submitInitiatePayment" },
        { Constants::cancelPaymet, Constants::cancelPaymet_TEST, "/webservice/retryCancelled" },
        { Constants::removeSaveCard, Constants::removeSaveCard_TEST, "/webservice/deleteSavedCard" },
        { Constants::paymentResponse, Constants::paymentResponse_TEST, "/webservice/success_url" },
        { Constants::submitInitiateUPIPayment, Constants::submitInitiateUPIPayment_TEST,
            "/webservice/submitInitiatePayment" },
        { Constants::cancelUPIPayment, Constants::cancelUPIPayment_TEST, "/upi/cancelupi" },
        { Constants::checkUpiTransactionStatus, Constants::checkUpiTransactionStatus_Test, "/upi/checkStatus" },
        { Constants::getEMIOptions, Constants::getEMIOptions_TEST, "/webservice/getEMIOptions" },
        { Constants::applyDiscount, Constants::applyDiscount_TEST, "/webservice/applyDiscountCode" },
        { Constants::applyOlaMoneyEligibility, Constants::applyOlaMoneyEligibility_TEST,
            "/webservice/getOlaMoneyEligibility" },
    };
    for (const auto& [production, test, path] : pairs) {
        EXPECT_EQ(production(), std::string("https://live.gateway.test") + path);
        EXPECT_EQ(test(), std::string("https://trial.gateway.test") + path);
    }
    // The base has no slash at the end; the slash comes with each path.
    EXPECT_EQ(Constants::BaseUrl(), "https://live.gateway.test");
    EXPECT_EQ(Constants::BaseUrl_TEST(), "https://trial.gateway.test");
}

TEST_F(EndpointTest, OnlyTheExactWordTestSelectsTheTestGateway)
{
    EXPECT_TRUE(Constants::isTestMode(std::string("test")));
    // Other capitals, an empty text and an absent mode all count as not test, so a payment without
    // an exact "test" goes to the production gateway.
    for (const std::optional<std::string>& mode :
        { std::optional<std::string>("TEST"), std::optional<std::string>("Test"), std::optional<std::string>(""),
            std::optional<std::string>("production"), std::optional<std::string>() })
        EXPECT_FALSE(Constants::isTestMode(mode)) << mode.value_or("<absent>");
}

TEST_F(EndpointTest, TitleIsTheProductionHostUntilASessionNamesTheDomain)
{
    stringConstants::setNavigationTitle(std::nullopt);
    EXPECT_EQ(stringConstants::navigationTitle(), "live.gateway.test");
    stringConstants::setNavigationTitle("shop.example");
    EXPECT_EQ(stringConstants::navigationTitle(), "shop.example");
    // Put back to unset so that later tests do not see this shop's name as the title.
    stringConstants::setNavigationTitle(std::nullopt);
}

TEST(ColorTest, TablesHoldTheirComponents)
{
    // Turns 0 to 255 components into fractions, so 26 becomes about 0.102. The divisor has to be
    // 255.0, since whole-number division would turn every value below 255 into 0.
    const auto rgb = [](int r, int g, int b) { return Color::rgba(r / 255.0, g / 255.0, b / 255.0, 1.0); };
    EXPECT_EQ(tarnwick::color::white, rgb(255, 255, 255));
    EXPECT_EQ(tarnwick::color::timerLabelColor, Color::white());
    // Inside this namespace the bare name Color means platform::Color, so the checkout's own Color
    // table needs the tarnwick:: prefix.
    EXPECT_EQ(tarnwick::Color::redColor, tarnwick::color::progressBarColor);
    // Five entries across the two tables share one blue, and changing just one of them fails here.
    for (const Color& blue : { tarnwick::color::navigationColor, tarnwick::color::barTintColor,
             tarnwick::color::textColor, tarnwick::Color::startColor, tarnwick::Color::buttonStartColor })
        EXPECT_EQ(blue, rgb(26, 60, 150));
    EXPECT_EQ(tarnwick::Color::gray, rgb(199, 199, 199));
    EXPECT_EQ(tarnwick::Color::endColor, rgb(53, 135, 217));
    EXPECT_EQ(tarnwick::color::priceLabelColor.g, 0.4);
    // A shared flag that opening a checkout can alter, so this also relies on tests run earlier in
    // the same process having left it false.
    EXPECT_FALSE(boolConstant::isNavigation);
}

} // namespace
} // namespace tarnwick
