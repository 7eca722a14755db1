#pragma once

#include "platform/testing/FakeHttpTransport.h"

#include <memory>

namespace tarnwick::platform::testing {

// For the lifetime of the object, the shared HTTP client talks to a FakeHttpTransport and the
// network counts as reachable unless the test says otherwise; both are restored afterwards.
class FakeNetwork {
public:
    FakeNetwork();
    ~FakeNetwork();
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;

    FakeHttpTransport& http() const { return *transport_; }
    void setReachable(bool reachable);

private:
    std::shared_ptr<FakeHttpTransport> transport_;
    std::shared_ptr<HttpTransport> previous_;
};

} // namespace tarnwick::platform::testing
