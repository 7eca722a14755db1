#pragma once

#include <string>

namespace tarnwick {

// A request of the checkout's payment that the gateway may still decide after its screen has gone (a UPI
// collect request whose withdrawal did not go through). The checkout owns it, so that whatever ends the
// checkout settles it first. It reports its outcome through the checkout's own report road.
class PaymentFollow {
public:
    virtual ~PaymentFollow() = default;

    // Whether the gateway may still decide the payment through it.
    virtual bool running() const = 0;
    // The session has run out: what stands is withdrawn and followed until the gateway has withdrawn it,
    // says it holds none or gives the outcome; a success is reported, the withdrawal as the expiry.
    virtual void sessionEnded() = 0;
    // The checkout is ending another way: as at the session's end, but a withdrawal reports nothing, so that
    // the ending's own result stands; a success, or an outcome that cannot be known, is reported.
    virtual void checkoutEnding() = 0;
    // The checkout has its one result: nothing more is followed (what stands is withdrawn, unanswered; a
    // request still out is withdrawn once answered).
    virtual void stop() = 0;
    // What the customer is told while the checkout waits for it.
    virtual std::string waitMessage() const = 0;
};

} // namespace tarnwick
