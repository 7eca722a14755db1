/*
 * Gathers the fixed wording of the checkout in one place, next to the one text that changes while
 * it runs, the screen title. The title is reached only through its two functions, because its
 * value lives in the source file and has a computed fallback. The other texts are inline
 * constants, so every source file that includes this header shares one object for each.
 */
#pragma once

#include <optional>
#include <string>

namespace tarnwick {

// The texts the checkout's screens show, and its notification names.
class stringConstants {
public:
    // The title of the checkout's screens: the production gateway's host until a session reply
    // names the merchant's domain. Main thread only.
    static std::string navigationTitle();
    // Nothing puts the production gateway's host back.
    static void setNavigationTitle(std::optional<std::string> title);

    // The two notification names are matched as text, so a sender and an observer should both take
    // them from here.
    static inline const std::string sessionExpiryNotification = "SessionExpiry";
    static inline const std::string callWhenGoesToWebViewNotification = "callWhenGoesToWebView";
    // The title of the alert that CancelConfirmation::ask() presents; the alert's "OK" and
    // "Cancel" answer this question.
    static inline const std::string cancelTransactionMessage = "Do you really want to cancel the transaction?";
    static inline const std::string failedTransactionMessage = "Do you really want to failed the transaction?";
    static inline const std::string removeCardMessage = "Do you really want to remove card?";
    static inline const std::string localErrorMessage = "Sorry,Something went wrong";
    static inline const std::string cardValidationErrorMessage
        = "Sorry,Something went wrong with your card information.Please try again";
    static inline const std::string noCardsAvailable = "No cards are available";
    static inline const std::string enterCVVMsg = "Enter CVV number";
    static inline const std::string invalidCVVMsg = "Invalid CVV number";
    static inline const std::string noInternetToastMessage = "No Internet Connection!";
    static inline const std::string noInternetLabelMessage = "Please check internet connectivity";
    // For an empty field; the next text is for an address that was entered but is not valid.
    static inline const std::string noUPIValidation = "Please enter UPI address";
    static inline const std::string noValidUPIValidation = "Please enter valid UPI address";
    static inline const std::string emiPlan = "Please select EMI Plan";
    // The card number and the CVV each have two texts for the discount code step, the first for a
    // missing value and the second for an invalid one.
    static inline const std::string cardNumberEmty = "Please enter card number before applying discount code";
    static inline const std::string cardNumberValidEmty
        = "Please enter valid card number before applying discount code";
    static inline const std::string cvvNumberEmty = "Please enter CVV number before applying discount code";
    static inline const std::string cvvNumberValidEmty = "Please enter valid CVV number before applying discount code";
    static inline const std::string noCoupansAvailable = "Discount codes are not available for this payment mode";
};

} // namespace tarnwick
