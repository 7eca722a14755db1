#pragma once

#include "checkout/host/setBodyContent.h"

#include <string>

namespace tarnwick {

class Payment;

// The body of the UPI collect request and of every status poll: the session's access key, the UPI address
// as typed and the chosen cashback coupons.
struct UPICollectForm {
    static FormParameters make(const Payment& payment, const std::string& upiAdd);
};

} // namespace tarnwick
