#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace tarnwick::platform {
class Button;
class ImageView;
class Label;
}

namespace tarnwick {

// The payment screens' header, designed as a nib of its own: a navigation strip with a back image, a
// title and a back button over a background, and the total, convenience-fee and payable amounts. The
// screen that installs it fills it, and adds its own action to `btnNavBack` when back should act.
class TopContentView : public platform::View {
public:
    explicit TopContentView(platform::Rect frame = {});

    // Registers the nib "TopContentView"; each load builds a fresh header with its outlets connected.
    static void registerNib();
    // A fresh header from the nib, or nothing when the nib is not registered.
    static std::shared_ptr<TopContentView> loadNib();

    // Outlets into the header's own view tree.
    std::weak_ptr<platform::View> bgView;
    std::weak_ptr<platform::View> viewOfNav;
    std::weak_ptr<platform::ImageView> imgBack;
    std::weak_ptr<platform::Label> lblTitle;
    std::weak_ptr<platform::Button> btnNavBack;
    std::weak_ptr<platform::Label> lblTotalAmount;
    std::weak_ptr<platform::Label> lblConvenienceFee;
    std::weak_ptr<platform::Label> lblPayableAmount;

    // The nib's action of the back button ("btnNavBack:"); does nothing.
    void btnNavBackAction(const void* /*sender*/) { }
};

} // namespace tarnwick
