#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

class PaymentFollow;

// The follows of one checkout's payment, owned by its root controller: they live as long as they run,
// whatever became of their screens, and every road that ends the checkout reaches them.
class PaymentFollows {
public:
    void add(const std::shared_ptr<PaymentFollow>& follow);
    // The follows that still run.
    std::vector<std::shared_ptr<PaymentFollow>> running() const;
    bool anyRunning() const;
    void sessionEnded();
    // Asks every running follow to settle; `settled` runs on a later turn of the main queue once none runs
    // any more. Nothing when none runs.
    void settle(std::function<void()> settled);
    // A follow has ended: the ended ones are let go, and a settling that waited for them goes on.
    void changed();
    void stop();
    // What the customer is told while the checkout waits for its follows.
    std::string waitMessage() const;

private:
    std::vector<std::shared_ptr<PaymentFollow>> follows_;
    std::function<void()> settled_;
};

} // namespace tarnwick
