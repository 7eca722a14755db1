#pragma once

#include "platform/foundation/Json.h"

namespace tarnwick {

/**
 * The host's callback: implement it and register it with PayWithTarnwick::setUp() before a checkout.
 *
 * KovCallback() is called on the main thread for each outcome of a checkout, with a JSON object of
 * exactly two members:
 *  - "result": a text, one of the StaticDataModel codes;
 *  - "payment_response": the gateway's response: an object when the gateway answered with one,
 *    otherwise a text ("" when the session expired, "No Internet Connection!" when a cancellation
 *    could not reach the gateway).
 *
 * @code
 * void KovCallback(const tarnwick::platform::Json& data) override
 * {
 *     if (data["result"].string() == tarnwick::StaticDataModel::TXN_SUCCESS_CODE)
 *         showReceipt(data["payment_response"]);
 * }
 * @endcode
 *
 * The library keeps the registered object alive (it holds a std::shared_ptr) until another one is
 * registered.
 */
class PayWithTarnwickCallback {
public:
    virtual ~PayWithTarnwickCallback() = default;
    virtual void KovCallback(const platform::Json& data) = 0;
};

} // namespace tarnwick
