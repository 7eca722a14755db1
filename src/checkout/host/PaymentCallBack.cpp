/*
 * A report that a receiver does not override ends here, with nothing logged or passed on.
 */
#include "checkout/host/PaymentCallBack.h"

namespace tarnwick {

void PaymentCallBack::initPaymentCallback(const std::shared_ptr<Payment>&, const std::string&) { }

void PaymentCallBack::transactionResponse(const std::string&, const std::string&) { }

void PaymentCallBack::internalError(const std::string&, const std::string&) { }

} // namespace tarnwick
