/*
 * Builds gateway addresses on request by joining a base address from the current settings with a
 * path kept here. Each address has a production and a test method, and the caller picks one of the
 * pair, with isTestMode() to tell which applies. The table of payment modes and the storyboard
 * lookup stand apart from this.
 */
#include "checkout/host/Constants.h"

#include "paywithtarnwick/CheckoutSettings.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

namespace {

// The two texts are joined as they are, so a base ending in "/" would give a double slash.
// Settings are read at each call, and an address kept by a caller does not follow later changes.
std::string production(const char* path) { return CheckoutSettings::current().productionBaseUrl + path; }

std::string test(const char* path) { return CheckoutSettings::current().testBaseUrl + path; }

constexpr const char* sessionStartPath = "/webservice/initiateLink";
constexpr const char* submitPath = "/webservice/submitInitiatePayment";
constexpr const char* cancelPath = "/webservice/retryCancelled";
constexpr const char* removeSavedCardPath = "/webservice/deleteSavedCard";
constexpr const char* completionPath = "/webservice/success_url";
constexpr const char* upiCancelPath = "/upi/cancelupi";
constexpr const char* upiStatusPath = "/upi/checkStatus";
constexpr const char* emiOptionsPath = "/webservice/getEMIOptions";
constexpr const char* discountPath = "/webservice/applyDiscountCode";
constexpr const char* walletEligibilityPath = "/webservice/getOlaMoneyEligibility";

} // namespace

// The outer key finds an entry and must equal the matching option text in the header; the inner
// name can differ, as in "Debit+ATM pin" and "Debit+ATM PIN". A code does not identify a mode,
// because saved and credit cards share "creditcard". Walking the map gives key order, not the
// order written here.
const std::map<std::string, std::map<std::string, std::string>> Constants::paymentOptionsList {
    { "Saved Cards", { { "name", "Saved Cards" }, { "image", "saveCards" }, { "code", "creditcard" } } },
    { "Debit Card", { { "name", "Debit Card" }, { "image", "DebitIcon" }, { "code", "debitcard" } } },
    { "Credit Card", { { "name", "Credit Card" }, { "image", "CreditIcon" }, { "code", "creditcard" } } },
    { "Net Banking", { { "name", "Net Banking" }, { "image", "netBanking" }, { "code", "netbanking" } } },
    { "Paytm & Wallets", { { "name", "Paytm & Wallets" }, { "image", "WalletIcon" }, { "code", "cashcard" } } },
    { "Debit+ATM pin", { { "name", "Debit+ATM PIN" }, { "image", "DebitATMIcon" }, { "code", "debitatm" } } },
    { "UPI", { { "name", "UPI" }, { "image", "upi" }, { "code", "upi" } } },
    { "EMI", { { "name", "EMI" }, { "image", "emi" }, { "code", "emi" } } },
    { "Ola-Money", { { "name", "Ola-Money" }, { "image", "olaLogo" }, { "code", "ola" } } },
};

std::shared_ptr<platform::Storyboard> Constants::getStoryboardInstance()
{
    return platform::Storyboard::named(storyBoardName);
}

// An absent mode is unequal to any text and gives false, as "TEST" does. Payment falls back to
// "test" when the host's map has no pay_mode, so leaving it out there means the test gateway.
bool Constants::isTestMode(const std::optional<std::string>& mode) { return mode == PAY_MODE; }

std::string Constants::BaseUrl() { return production(""); }
std::string Constants::BaseUrl_TEST() { return test(""); }
std::string Constants::DefaultUrl() { return production(sessionStartPath); }
std::string Constants::DefaultUrl_TEST() { return test(sessionStartPath); }
std::string Constants::submitPayment() { return production(submitPath); }
std::string Constants::submitPayment_TEST() { return test(submitPath); }
std::string Constants::cancelPaymet() { return production(cancelPath); }
std::string Constants::cancelPaymet_TEST() { return test(cancelPath); }
std::string Constants::removeSaveCard() { return production(removeSavedCardPath); }
std::string Constants::removeSaveCard_TEST() { return test(removeSavedCardPath); }
std::string Constants::paymentResponse() { return production(completionPath); }
std::string Constants::paymentResponse_TEST() { return test(completionPath); }
// UPI goes to the same path as submitPayment(), so changing submitPath moves both.
std::string Constants::submitInitiateUPIPayment() { return production(submitPath); }
std::string Constants::submitInitiateUPIPayment_TEST() { return test(submitPath); }
std::string Constants::cancelUPIPayment() { return production(upiCancelPath); }
std::string Constants::cancelUPIPayment_TEST() { return test(upiCancelPath); }
std::string Constants::checkUpiTransactionStatus() { return production(upiStatusPath); }
std::string Constants::checkUpiTransactionStatus_Test() { return test(upiStatusPath); }
std::string Constants::getEMIOptions() { return production(emiOptionsPath); }
std::string Constants::getEMIOptions_TEST() { return test(emiOptionsPath); }
std::string Constants::applyDiscount() { return production(discountPath); }
std::string Constants::applyDiscount_TEST() { return test(discountPath); }
std::string Constants::applyOlaMoneyEligibility() { return production(walletEligibilityPath); }
std::string Constants::applyOlaMoneyEligibility_TEST() { return test(walletEligibilityPath); }

} // namespace tarnwick
