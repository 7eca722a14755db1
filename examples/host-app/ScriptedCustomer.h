#pragma once

#include "HostOptions.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::demo {

// A customer who goes through the checkout by itself, as the options say: it waits until the screen
// shows what the next step needs, takes the step, and takes it again when it did not take. Every step,
// and the wait for the result after the last one, has a deadline, and the whole run one more; past
// either the run ends through `giveUp` with the name of the step the customer did not get to.
class ScriptedCustomer {
public:
    ScriptedCustomer(const HostOptions& options, std::function<void(const std::string&)> giveUp);

    // Opens the checkout with `openCheckout` and starts taking the steps.
    void start(const std::function<void()>& openCheckout);
    // The checkout's result has arrived: saves the last picture and stops.
    void finish();

private:
    using Answer = std::function<void(bool)>;
    // Looks at the screen, or acts on it, and answers (perhaps later) whether what it needs was there.
    using Probe = std::function<void(Answer)>;

    struct Step {
        std::string name;
        // Whether the screen shows what the step needs.
        Probe ready;
        // Takes the step; whether it took.
        Probe act;
        double patienceSeconds;
    };

    // A probe that answers at once with what `check` says.
    static Probe now(std::function<bool()> check);
    // A probe that runs `script` in the visible web view: yes when the script gives "yes".
    static Probe page(std::string script);

    void addSteps(const HostOptions& options);
    // A step that waits until `ready` says yes, then acts; `act` says whether the action took.
    void addStep(const std::string& name, Probe ready, Probe act, double patienceSeconds = stepPatienceSeconds);
    // A step that waits until `text` shows, then taps it.
    void addTap(const std::string& name, const std::string& text, double patienceSeconds = stepPatienceSeconds);
    // A step that ends the run at once with `problem`: the options ask for what the customer cannot do.
    void addRefusal(const std::string& name, const std::string& problem);
    // Chooses the coupon screen's rows `rows` (counted from 1), one step each.
    void addCouponSteps(const std::vector<int>& rows);
    void addPaymentSteps(const HostOptions& options);
    void addUpiSteps(const HostOptions& options);
    // The cancellation reasons, once the screen's Cancel has asked for one.
    void addReasonSteps();
    void addOlaSteps(const std::string& outcome);
    void addSavedCardSteps(const HostOptions& options);
    // Removes the first stored card and waits until the screen has lost its row.
    void addRemovalSteps();
    // The card roads: the chooser's tile (and on the EMI road the first bank's first plan), then the card
    // typed into card entry's fields and Pay, then the bank's page when the card takes the customer there.
    void addCardSteps(const HostOptions& options);
    // Applies `code` through the card screen's discount dialog and waits until the dialog has closed.
    void addDiscountSteps(const std::string& code);
    // A step that waits for the field with `placeholder`, then types `text` into it.
    void addTyping(const std::string& name, const std::string& placeholder, const std::string& text);
    void addBankSteps(const std::string& outcome);

    enum class Waiting { nothing, look, action };

    void poll();
    void ask(Waiting what, const Probe& probe, std::function<void(bool)> then);
    void lookedAt(bool ready);
    void acted(bool took);
    void beginStep(std::size_t index);
    void stop(const std::string& problem);
    void photograph(const std::string& name);

    static constexpr double stepPatienceSeconds = 45;
    // The whole run, beyond what steps declare they must wait longer than usual (a session's expiry).
    static constexpr double runPatienceSeconds = 120;
    // How many times longer each step and the run may take in this build, as the build says (the sanitizer
    // build runs about three times slower).
    static constexpr double slowness = HOST_APP_SLOWNESS;
    // The longest a look or an action may go unanswered before it counts as a "no".
    static constexpr double answerPatienceSeconds = 5;

    std::string screenshots_;
    std::function<void(const std::string&)> giveUp_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    // What is under way: nothing, a look at the screen or an action, and which attempt it belongs to.
    Waiting waiting_ = Waiting::nothing;
    int attempt_ = 0;
    int failedActions_ = 0;
    std::chrono::steady_clock::time_point asked_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::steady_clock::time_point runDeadline_;
    double runSeconds_ = 0;
    // How the deadline of the step under way reads in a report.
    std::string lateness_;
    int pictures_ = 0;
    QTimer clock_;
};

} // namespace tarnwick::demo
