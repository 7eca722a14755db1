#include "HostOptions.h"

#include <cstdlib>
#include <iostream>
#include <set>

namespace tarnwick::demo {

namespace {

    void usage()
    {
        std::cerr << "usage: host-app [--gateway URL [--ca PEM]] [--profile JSON]\n"
                     "                [--pay MODE] [--outcome approve|decline|back|cancel|expire] [--refuse-session]\n"
                     "                [--screenshots DIR] [--clock-speed N]\n"
                     "Prints the checkout's result as one JSON line on stdout.\n";
    }

} // namespace

std::optional<HostOptions> HostOptions::parse(int argc, char** argv)
{
    static const std::set<std::string> outcomes { "approve", "decline", "back", "cancel", "expire" };
    HostOptions options;
    bool clockGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (flag == "--refuse-session") {
            options.refuseSession = options.scripted = true;
            continue;
        }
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
        } else if (flag == "--outcome" && outcomes.contains(value)) {
            options.outcome = value;
            options.scripted = true;
        } else if (flag == "--screenshots") {
            options.screenshots = value;
        } else if (flag == "--clock-speed" && std::atof(value) >= 1) {
            options.clockSpeed = std::atof(value);
            clockGiven = true;
        } else {
            usage();
            return std::nullopt;
        }
    }
    // Fifteen minutes of session in fifteen seconds, unless asked otherwise.
    if (options.outcome == "expire" && !clockGiven)
        options.clockSpeed = 60;
    return options;
}

} // namespace tarnwick::demo
