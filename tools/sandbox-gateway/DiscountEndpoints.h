#pragma once

namespace tarnwick::sandbox {

class SandboxGateway;

// Discount codes: the codes of the merchant's profile, applied to an open session's amount for the mode
// the checkout names. An accepted code is remembered for the session, so the bank road can check the
// "discount_code" of a payment form against it.
class DiscountEndpoints {
public:
    static constexpr const char* applyDiscountPath = "/webservice/applyDiscountCode";

    static void install(SandboxGateway& gateway);
};

} // namespace tarnwick::sandbox
