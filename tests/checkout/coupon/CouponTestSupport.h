#pragma once

#include "../modes/ModesTestSupport.h"
#include "checkout/coupon/CouponScenes.h"
#include "checkout/coupon/CouponViewController.h"
#include "checkout/coupon/couponTableViewCell.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

namespace tarnwick::testing {

// The coupon screen on a checkout's navigation stack (see ModesHarness), opened on a session reply.
class CouponHarness : public ModesHarness {
public:
    CouponHarness() { CouponScenes::registerScenes(); }

    // Opens the coupon screen on `reply` (JSON text) with `callback` as its reporting interface.
    std::shared_ptr<CouponViewController> open(const std::string& reply,
        const std::shared_ptr<PaymentCallBack>& callback = std::make_shared<RecordingCallBack>())
    {
        payment = ModesHarness::payment(reply);
        screen = std::dynamic_pointer_cast<CouponViewController>(
            Constants::getStoryboardInstance()->instantiateViewController("CouponViewController"));
        if (!screen)
            return nullptr;
        screen->payment = payment;
        screen->kovCallBack = callback;
        push(screen);
        platform::testing::ScreenDriver::layout(*screen);
        return screen;
    }

    platform::TableView& table() const { return *screen->couponTable.lock(); }
    // The cell of row `index`, scrolled into view.
    std::shared_ptr<couponTableViewCell> row(int index) const
    {
        table().scrollToRow(platform::IndexPath::forRow(index));
        platform::testing::ControlDriver::layout(table());
        return std::dynamic_pointer_cast<couponTableViewCell>(table().cellForRow(platform::IndexPath::forRow(index)));
    }
    // Taps row `index` as a finger would.
    bool tap(int index)
    {
        const bool tapped = platform::testing::ControlDriver::selectRow(table(), platform::IndexPath::forRow(index));
        time->runUntilIdle();
        return tapped;
    }
    bool checked(int index) const
    {
        const auto cell = row(index);
        return cell && !cell->isSelectedCheckbox.lock()->isHidden();
    }
    static std::string text(const std::weak_ptr<platform::Label>& label)
    {
        return label.lock()->text().value_or("<no text>");
    }
    std::string chosenTotal() const { return text(screen->selectedCoupon); }
    std::string budget() const { return text(screen->cashbackCoupon); }

    std::shared_ptr<Payment> payment;
    std::shared_ptr<CouponViewController> screen;
};

} // namespace tarnwick::testing
