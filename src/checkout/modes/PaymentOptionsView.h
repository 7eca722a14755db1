#pragma once

#include "checkout/kit/CheckoutViewController.h"
#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/modes/ScreenHandOff.h"
#include "checkout/session/FirstWorkingScreen.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

class viewOfShadow;

namespace platform {
    class Button;
    class CollectionView;
    class Label;
    class Storyboard;
    class View;
}

// The screen on which the customer chooses how to pay: the order total and the countdown, the security
// badges, one tile per payment mode that the session enables, and the cancel button - or, on the test
// gateway, a test bar whose second button ends the transaction as failed. A tap on a tile works out the
// amount payable in that mode and opens the mode's screen with it.
class PaymentOptionsView : public CheckoutViewController,
                           public FirstWorkingScreen,
                           public platform::CollectionViewDataSource,
                           public platform::CollectionViewDelegate {
public:
    static inline const std::string userFailedData = R"({"Error": "user failed"})";

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Gets the bank page's web engine ready while the customer chooses.
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The total from the session reply, the countdown, and the gradients of the panel and both bars.
    virtual void createGradientLayer();
    // The test bar's failure button ("btnFailedTransaction:"): confirm, then report "user_failed".
    virtual void btnFailedTransaction(const void* sender);
    // The cancel buttons ("cancelTransaction:"): the reason screen or the cancel confirmation.
    virtual void cancelTransaction(const void* sender);
    // The bar's back control always cancels; the chooser never pops itself from there.
    void btnBackNav(const void* sender) override;
    // Back to the coupon screen when there may be one beneath (its flag true or absent), else cancel.
    void tarnBack(platform::Button* sender) override;
    // The cancel question, answered to `reportTo`.
    bool askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo) override;

    // What the customer pays with the mode `paymentMode`.
    double getPayableAmount(const std::string& paymentMode) const;

    // The hand-offs to each mode's screen, given the mode's code.
    void onDebitCardSelected(const std::string& mode);
    void onCreditCardSelected(const std::string& mode);
    void onNetbankingSelected(const std::string& mode);
    void onWalletSelected(const std::string& mode);
    void onDebitAtmSelected(const std::string& mode);
    void onSaveCardSelected(const std::string& mode);
    void onUPISelected(const std::string& mode);
    void onEMISelected(const std::string& mode);
    void onOlaSelected(const std::string& mode);

    int numberOfItemsInSection(platform::CollectionView& asking, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItemAt(
        platform::CollectionView& asking, const platform::IndexPath& path) override;
    std::optional<platform::Size> sizeForItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;
    void didSelectItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;

    // Set on the last tap before a hand-off.
    double payableAmount = 0;
    // The record's enabled modes, in display order, as the screen loaded.
    std::vector<std::string> paymentOptions;
    std::shared_ptr<platform::Storyboard> storyBoard;

    std::weak_ptr<platform::View> viewOfFailed;
    std::weak_ptr<platform::Button> btnTestCancel;
    std::weak_ptr<platform::Label> lblLine;
    std::weak_ptr<platform::View> btnViewCancel;
    std::weak_ptr<viewOfShadow> viewBgCollectionMenu;
    std::weak_ptr<platform::CollectionView> collectionMenu;
    std::weak_ptr<platform::Button> btnCancel;
    std::weak_ptr<platform::CollectionView> collectionBanner;
    std::weak_ptr<platform::Button> btnTestFailed;
    std::weak_ptr<platform::View> viewOfPayAmount;
    std::weak_ptr<platform::Label> lblTotalAmount;
    std::weak_ptr<platform::Label> lblConvenienceFee;
    std::weak_ptr<platform::Label> lblPayableAmount;

private:
    using HandOff = void (PaymentOptionsView::*)(const std::string&);
    // The mode names in the order a tapped name is compared with them, and their hand-offs.
    static const std::vector<std::pair<const std::string*, HandOff>>& dispatchTable();

    // A member of the mode table's entry for `modeName`; empty when there is none.
    static std::string modeEntry(const std::string& modeName, const std::string& member);
    std::shared_ptr<PaymentOptionsView> self();
    void loadGrid(platform::View& root);
    void loadBars(platform::View& root);
    void dispatch(const std::string& modeName);
    std::shared_ptr<platform::ViewController> instantiate(const std::string& scene) const;
    void openModeScreen(const std::string& scene, const std::string& mode, bool withCoupons);
    void openCardScreen(const std::string& mode, bool isDebit);
    template <class List> void openList(const std::string& scene, const std::string& mode, void (*mark)(List&));

    std::shared_ptr<SecurityBadgeStrip> badges_;
    ScreenHandOff handOff_;
};

} // namespace tarnwick
