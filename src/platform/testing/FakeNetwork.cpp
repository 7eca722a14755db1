#include "platform/testing/FakeNetwork.h"

#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

namespace tarnwick::platform::testing {

FakeNetwork::FakeNetwork()
    : transport_(std::make_shared<FakeHttpTransport>())
    , previous_(HttpClient::shared().setTransport(transport_))
{
    Reachability::setOverride(true);
}

FakeNetwork::~FakeNetwork()
{
    HttpClient::shared().setTransport(previous_);
    // Its requests would keep the fake, unanswered, for as long as they wait: they end with the test.
    transport_->dropWaiting();
    Reachability::setOverride(std::nullopt);
}

void FakeNetwork::setReachable(bool reachable)
{
    Reachability::setOverride(reachable);
}

} // namespace tarnwick::platform::testing
