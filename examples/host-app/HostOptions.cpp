/*
 * Turns the command line into a HostOptions in one pass, then checks the combinations. Flags
 * without a value are handled first; every other flag takes the next word, and a value that does
 * not fit falls through the chain to the usage text, just like an unknown flag. Flags that direct
 * the customer also set `scripted`. When a flag is repeated, the last one wins.
 */
#include "HostOptions.h"

#include "platform/foundation/AmountText.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>
#include <sstream>

namespace tarnwick::demo {

namespace {

    void usage()
    {
        // Written to stderr because stdout is kept for the JSON result line.
        std::cerr << "usage: host-app [--gateway URL [--ca PEM]] [--profile JSON|NAME] [--coupons ROW,ROW...]\n"
                     "                [--pay MODE [--vpa ADDRESS]] [--outcome approve|decline|back|cancel|expire] [--refuse-session]\n"
                     "                [--card NUMBER] [--card-name NAME] [--no-cvv] [--discount CODE] [--card-index N] [--remove-first]\n"
                     "                [--cvv CVV]\n"
                     "                [--screenshots DIR] [--clock-speed N] [--quit-during PATH] [--trickle PATH]\n"
                     "                [--stall PATH] [--request-deadline SECONDS]\n"
                     "MODE: netbanking, wallet, cashcard, debitatm, upi, ola, savedcard, debit, credit or emi. On the card\n"
                     "roads the customer types the sandbox's test card of the road for the outcome unless --card names\n"
                     "one (see tools/sandbox-gateway/README.md); --no-cvv ticks the debit card's no-CVV box; --discount\n"
                     "applies a code from the card screen first. --quit-during has the sandbox hold the first request to\n"
                     "PATH (e.g. /webservice/getEMIOptions, /images/banks/harbour.png) and quits the application as soon\n"
                     "as it is out; the exit status then tells whether the application ended cleanly. --trickle has the\n"
                     "sandbox send its answer to the first request to PATH a byte a second; --stall has it hold that\n"
                     "request unanswered for the whole run; --request-deadline (above 0,\n"
                     "at most 60) shortens the time any request of the checkout may take.\n"
                     "Prints the checkout's result as one JSON line on stdout.\n";
    }

    bool isDigits(const std::string& text)
    {
        // The unsigned char parameter matters: std::isdigit is undefined for negative values,
        // which a plain char can hold for bytes above 127. Empty text is not a number.
        return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    // "1,3": rows counted from 1; nothing for anything else.
    std::optional<std::vector<int>> rows(const std::string& text)
    {
        std::vector<int> parsed;
        std::stringstream list(text);
        // An empty item between commas fails the digit check, so "1,,3" is refused. A trailing
        // comma yields no further item, so "1,3," still gives 1 and 3.
        for (std::string item; std::getline(list, item, ',');) {
            // The length is checked first: at most three digits reach std::stoi, so it cannot
            // overflow, and 999 is the highest row. "0" is refused because rows count from 1.
            if (item.size() >= 4 || !isDigits(item) || std::stoi(item) < 1)
                return std::nullopt;
            parsed.push_back(std::stoi(item));
        }
        // Empty text produces no items and counts as wrong.
        return parsed.empty() ? std::nullopt : std::optional(parsed);
    }

} // namespace

std::optional<HostOptions> HostOptions::parse(int argc, char** argv)
{
    static const std::set<std::string> outcomes { "approve", "decline", "back", "cancel", "expire" };
    HostOptions options;
    // Tells an explicit "--clock-speed 1" from the default of 1, so that a user can still watch a
    // session expire in real time.
    bool clockGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Null for the last word, which the flags without a value never look at.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        // These three flags must come before the value is taken; otherwise "--no-cvv --pay debit"
        // would swallow "--pay".
        if (flag == "--refuse-session") {
            options.refuseSession = options.scripted = true;
            continue;
        }
        if (flag == "--remove-first") {
            options.removeFirst = options.scripted = true;
            continue;
        }
        if (flag == "--no-cvv") {
            options.noCvv = options.scripted = true;
            continue;
        }
        // Reached by any other flag that stands last, known or not, so a lone "--help" also prints
        // the usage.
        if (!value) {
            usage();
            return std::nullopt;
        }
        ++i;
        if (flag == "--gateway") {
            options.gateway = value;
        } else if (flag == "--ca") {
            options.caBundle = value;
        } else if (flag == "--profile") {
            options.profile = value;
        } else if (flag == "--pay") {
            options.pay = value;
            options.scripted = true;
        } else if (flag == "--vpa") {
            options.vpa = value;
            options.scripted = true;
        } else if (flag == "--outcome" && outcomes.contains(value)) {
            options.outcome = value;
            // Each condition tests flag and value together. For another flag, or for rows that do
            // not parse, `chosen` is empty and the search goes on down the chain.
            options.scripted = true;
        } else if (const auto chosen = flag == "--coupons" ? rows(value) : std::nullopt) {
            options.coupons = *chosen;
            options.scripted = true;
        } else if (const auto card = flag == "--card-index" ? rows(value) : std::nullopt; card && card->size() == 1) {
            // Borrows the row parser but takes exactly one number: "2" is accepted, "1,2" is not.
            options.cardIndex = card->front();
            options.scripted = true;
        } else if (flag == "--cvv") {
            options.cvv = value;
            options.scripted = true;
        } else if (flag == "--card" && isDigits(value)) {
            options.card = value;
            options.scripted = true;
        } else if (flag == "--card-name" && *value) {
            options.cardName = value;
        } else if (flag == "--discount" && *value) {
            options.discount = value;
            options.scripted = true;
        } else if (flag == "--screenshots") {
            options.screenshots = value;
        } else if (flag == "--quit-during" && value[0] == '/') {
            // A gateway path has to begin with a slash. For an empty value the character read is
            // the terminating zero, so it is refused too.
            options.quitDuring = value;
            options.scripted = true;
        } else if (flag == "--trickle" && value[0] == '/') {
            options.trickle = value;
        } else if (flag == "--stall" && value[0] == '/') {
            // Same rule for the path as above.
            options.stall = value;
        } else if (const auto seconds = platform::AmountText::parse(value); flag == "--request-deadline" && seconds > 0.0) {
            // An empty optional compares less than any number, so text that does not parse fails
            // the comparison and is never dereferenced.
            options.requestDeadline = *seconds;
        } else if (const auto speed = platform::AmountText::parse(value); flag == "--clock-speed" && speed >= 1.0) {
            // Speeds below 1 are refused, so the clock can run faster than real time but not
            // slower.
            options.clockSpeed = *speed;
            clockGiven = true;
        } else {
            usage();
            return std::nullopt;
        }
    }
    // Combinations are checked only after the loop, as flags may come in any order: "--no-cvv
    // --pay debit" is as good as the reverse. On its own --no-cvv is refused, because the default
    // road is netbanking.
    if (options.noCvv && options.pay != "debit") {
        std::cerr << "host-app: --no-cvv is for --pay debit\n";
        return std::nullopt;
    }
    if (!options.discount.empty() && options.pay != "debit" && options.pay != "credit") {
        std::cerr << "host-app: --discount is for --pay debit or credit\n";
        return std::nullopt;
    }
    // Holding a request needs control over the gateway, which the host has only over the sandbox
    // it starts itself.
    if (!options.quitDuring.empty() && !options.gateway.empty()) {
        std::cerr << "host-app: --quit-during needs the host's own sandbox (no --gateway)\n";
        return std::nullopt;
    }
    if ((!options.trickle.empty() || !options.stall.empty()) && !options.gateway.empty()) {
        std::cerr << "host-app: --trickle and --stall need the host's own sandbox (no --gateway)\n";
        return std::nullopt;
    }
    // Fifteen minutes of session in fifteen seconds, unless asked otherwise.
    if (options.outcome == "expire" && !clockGiven)
        options.clockSpeed = 60;
    return options;
}

} // namespace tarnwick::demo
