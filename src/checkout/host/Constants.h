#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

namespace platform {
class Storyboard;
}

// The checkout's fixed values: gateway endpoints (production and test), session length, currency,
// card-form texts, the payment modes with their icons and codes, and the security badges.
// Gateway base addresses come from CheckoutSettings; every endpoint is a base address plus a path.
class Constants {
public:
    static inline const std::string BundleIdentifier = "com.tarnwick.PayWithTarnwick";
    static inline const std::string storyBoardName = "PayWithTarnwick";
    static constexpr float SessionTime = 15.0F; // minutes
    static inline const std::string Inr = "\u20B9";
    static inline const std::string DateFormat = "%02d/%d";
    // Card entry replaces it when it builds its year list; main thread only.
    static inline std::string DefaultCardExpiry = "12/49";
    static inline const std::string DefaultCvv = "111";
    static inline const std::string PAY_MODE = "test";

    static inline const std::string discountCodeMsg = "Have a discount code?";
    static inline const std::string discountCodeMsgWithCoupon = "I Have a discount code.";
    static inline const std::string EmptyCardNumer = "Enter card number";
    static inline const std::string InvalidCardNumber = "Invalid card number";
    static inline const std::string EmptyCardHolderName = "Enter name";
    static inline const std::string EmptyExpiryDate = "Select expiry month";
    static inline const std::string EmptyExpiryYear = "Select expiry year";
    static inline const std::string EmptyCVV = "Enter CVV number";
    static inline const std::string inValidmptyCVV = "Invalid CVV number";
    static inline const std::string AcceptedCards = "accepted_cards";
    static inline const std::string UnknownCard = "ic_unknown_card";

    static inline const std::string SavedCardOption = "Saved Cards";
    static inline const std::string DebitCardOption = "Debit Card";
    static inline const std::string CreditCardOption = "Credit Card";
    static inline const std::string NetBankingOption = "Net Banking";
    static inline const std::string WalletsCashCardOption = "Paytm & Wallets";
    static inline const std::string DebitAtmOption = "Debit+ATM pin";
    static inline const std::string UpiOption = "UPI";
    static inline const std::string EmaiOption = "EMI";
    static inline const std::string olaOption = "Ola-Money";

    // Mode name -> {"name", "image", "code"}; "code" keys the session reply's amounts and fees.
    static const std::map<std::string, std::map<std::string, std::string>> paymentOptionsList;
    // Image names of the security badges, in the order shown.
    static inline const std::vector<std::string> arrayOfbannerList { "powered_by_qz_icon", "pci_dss_icon", "bit_ssl",
        "commando_secure_icon" };

    // The checkout's storyboard, a new object on every call; nothing before any scene is registered.
    static std::shared_ptr<platform::Storyboard> getStoryboardInstance();

    // Whether a record's mode selects the test gateway: exactly "test".
    static bool isTestMode(const std::optional<std::string>& mode);

    static std::string BaseUrl();
    static std::string BaseUrl_TEST();
    static std::string DefaultUrl();
    static std::string DefaultUrl_TEST();
    static std::string submitPayment();
    static std::string submitPayment_TEST();
    static std::string cancelPaymet();
    static std::string cancelPaymet_TEST();
    static std::string removeSaveCard();
    static std::string removeSaveCard_TEST();
    static std::string paymentResponse();
    static std::string paymentResponse_TEST();
    static std::string submitInitiateUPIPayment();
    static std::string submitInitiateUPIPayment_TEST();
    static std::string cancelUPIPayment();
    static std::string cancelUPIPayment_TEST();
    static std::string checkUpiTransactionStatus();
    static std::string checkUpiTransactionStatus_Test();
    static std::string getEMIOptions();
    static std::string getEMIOptions_TEST();
    static std::string applyDiscount();
    static std::string applyDiscount_TEST();
    static std::string applyOlaMoneyEligibility();
    static std::string applyOlaMoneyEligibility_TEST();
};

} // namespace tarnwick
