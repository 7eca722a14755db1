#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/modes/LogoLoader.h"
#include "platform/foundation/Json.h"

#include <memory>
#include <optional>

namespace tarnwick {

class Payment;

namespace platform {
    class ImageView;
    class Label;
}

// A read-only page about one cashback coupon: its logo, brand, title and terms, under the checkout's
// title. The coupon screen hands it the coupon's entry; the page changes nothing and only goes back.
class CouponDetails : public CheckoutViewController {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The bar's back control pops this page, and so does the scene's back action ("btnNavBack:").
    void btnBackNav(const void* sender) override;
    virtual void btnNavBack(const void* sender);

    // The tapped coupon's entry of the session reply's "coupons", set by the opener.
    std::optional<platform::Json> couponData;
    // The checkout's record, set by the opener: its gateway is the only place the logo may come from.
    std::shared_ptr<Payment> payment;

    std::weak_ptr<platform::Label> couponProvider;
    std::weak_ptr<platform::ImageView> couponLogo;
    std::weak_ptr<platform::Label> couponTitle;
    std::weak_ptr<platform::Label> couponTNC;

private:
    std::shared_ptr<platform::View> card_;
    // Its own loader and cache: the logo is read afresh each time the page opens.
    std::shared_ptr<LogoLoader> logos_;
};

} // namespace tarnwick
