#pragma once

#include "checkout/modes/BadgedPaymentScreen.h"

#include <memory>
#include <string>

namespace tarnwick {

struct OlaEligibilityReply;

namespace platform {
    class Button;
    class Label;
}

// The wallet that the gateway approves per customer (scene "OlaView"): on load the screen asks whether the
// customer may pay with it; an eligible answer names the mobile number and enables Pay, which goes to the
// bank page with the "olaview" form; a negative or failed answer shows why and a refresh button that asks
// again. The screen wears the saved-card, UPI and wallet chrome.
class OlaView : public BadgedPaymentScreen {
public:
    static inline const std::string sceneIdentifier = "OlaView";
    static inline const std::string eligibleHeadline = "We will proceed with the mobile number +91";
    static inline const std::string checkingHeadline = "Checking whether you can pay with this wallet...";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Asks again ("btnRefresh:"); offline only says so.
    virtual void btnRefresh(const void* sender);
    virtual void initiateCall();
    void btnPayAction(const void* sender) override;
    virtual void prepareCheckOut();

    std::weak_ptr<platform::Label> lblTitle;
    std::weak_ptr<platform::Label> lblSubTitle;
    std::weak_ptr<platform::Button> btnRefreshButton;

private:
    std::shared_ptr<OlaView> self();
    void show(const OlaEligibilityReply& reply);
    void showEligible(const std::string& message);
    void showRefusal(const std::string& text);
};

} // namespace tarnwick
