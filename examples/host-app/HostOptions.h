#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick::demo {

// What the sample host is asked to do, from its command line.
struct HostOptions {
    // The gateway to use; empty: a sandbox started inside the application.
    std::string gateway;
    // PEM file of the certificate authority that signed an HTTPS gateway.
    std::string caBundle;
    // The customer profile: a file, or the name of one in profiles/ ("coupons"); empty: "customer".
    std::string profile;
    // The scripted customer: how to pay and how it ends ("approve", "decline", "back", "cancel",
    // "expire"); `refuseSession` makes the merchant's hash wrong so that the gateway refuses.
    std::string pay = "netbanking";
    std::string outcome = "approve";
    // The card roads ("debit", "credit", "emi"): the number (empty: the sandbox's test card of the road
    // for the outcome), the name the customer types, and the debit road's no-CVV box.
    std::string card;
    std::string cardName = "Asha Rao";
    bool noCvv = false;
    // A discount code the customer applies from the card screen's "Have a discount code?" before paying
    // (debit and credit roads); empty: none.
    std::string discount;
    bool refuseSession = false;
    // The UPI address the customer types on the UPI road; empty: one the sandbox answers with the outcome.
    std::string vpa;
    // The saved-card road: the stored card paid with (counted from 1) and whether the customer first
    // removes the first stored card.
    int cardIndex = 1;
    bool removeFirst = false;
    // The CVV typed on the card roads and the saved-card road.
    std::string cvv = "123";
    // Rows of the coupon screen (counted from 1) that the customer chooses first.
    std::vector<int> coupons;
    // Whether any of these was given: then the customer is scripted even with a display.
    bool scripted = false;
    // Folder that gets a PNG of every screen the scripted customer sees; empty: none.
    std::string screenshots;
    // How many times faster than real time the checkout's clock runs (to show the session expiring).
    double clockSpeed = 1;
    // A gateway path (e.g. "/webservice/getEMIOptions"): the host's own sandbox holds the first request
    // to it unanswered, and the host quits as soon as that request is out; empty: none.
    std::string quitDuring;
    // A gateway path: the host's own sandbox sends its answer to the first request to it a byte a second.
    std::string trickle;
    // A gateway path: the host's own sandbox holds the first request to it unanswered for the whole run.
    std::string stall;
    // Seconds any request of the checkout may take (CheckoutSettings::requestDeadlineSeconds); 0: the
    // library's own.
    double requestDeadline = 0;

    // Nothing, after printing the usage to the error stream, when the command line is wrong.
    static std::optional<HostOptions> parse(int argc, char** argv);
};

} // namespace tarnwick::demo
