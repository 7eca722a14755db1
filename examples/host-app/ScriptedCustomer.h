#pragma once

#include "HostOptions.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::demo {

// A customer who goes through the checkout by itself, as the options say: it waits for what it expects
// to see, then taps it, one step after another. A step that cannot be taken within its time ends the
// run through `giveUp`.
class ScriptedCustomer {
public:
    ScriptedCustomer(const HostOptions& options, std::function<void(const std::string&)> giveUp);

    // Opens the checkout with `openCheckout` and starts taking the steps.
    void start(const std::function<void()>& openCheckout);
    // Saves the screen as it is now (the last picture of the run).
    void photograph(const std::string& name);

private:
    struct Step {
        std::string name;
        // Whether the screen shows what the step needs.
        std::function<bool()> ready;
        std::function<void()> act;
        double patienceSeconds = 60;
    };

    void addSteps(const HostOptions& options);
    // A step that waits until `text` shows, then taps it.
    void addTap(const std::string& name, const std::string& text, double patienceSeconds = 60);
    void addPaymentSteps(const HostOptions& options);
    void addBankSteps(const std::string& outcome);
    void tryStep();

    std::string screenshots_;
    std::function<void(const std::string&)> giveUp_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int pictures_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace tarnwick::demo
