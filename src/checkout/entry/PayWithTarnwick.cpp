/*
 * Keeps the host's callback for the whole process and hands each checkout request on to
 * CheckoutEntry, which reads the callback back when it opens a checkout. The host therefore calls
 * setUp first: a checkout opened before it is given a null callback.
 */
#include "paywithtarnwick/PayWithTarnwick.h"

#include "checkout/entry/CheckoutEntry.h"
#include "checkout/session/KovViewController.h"
#include "paywithtarnwick/PayWithTarnwickCallback.h"
#include "platform/ui/DrawAheadPool.h"
#include "platform/ui/Font.h"

namespace tarnwick {

namespace {

struct EntryState {
    bool instance = false;
    std::shared_ptr<PayWithTarnwickCallback> callBack;
};

EntryState& state()
{
    static EntryState entry;
    return entry;
}

} // namespace

void PayWithTarnwick::setUp(std::shared_ptr<PayWithTarnwickCallback> kovCallback)
{
    // A repeated set-up replaces the callback for checkouts opened later; one already open was
    // given its callback on opening.
    state().callBack = std::move(kovCallback);
    state().instance = true;
    // Ahead of the first checkout, so that its screens do not wait for the fonts or for threads to draw.
    platform::Font::prepareTextEngine();
    platform::DrawAheadPool::prepare();
    KovViewController::readImagesAhead();
}

bool PayWithTarnwick::initiliazed() { return state().instance; }

std::shared_ptr<PayWithTarnwickCallback> PayWithTarnwick::callBack() { return state().callBack; }

bool PayWithTarnwick::isNavigation() { return CheckoutEntry::isNavigation(); }

void PayWithTarnwick::invokePaymentOptionsView(std::shared_ptr<Payment> paymentObj,
    std::shared_ptr<platform::ViewController> isFrom)
{
    CheckoutEntry::open(std::move(paymentObj), std::move(isFrom), CheckoutEntry::Place::overHostScreens);
}

} // namespace tarnwick
