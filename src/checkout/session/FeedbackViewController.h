#pragma once

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

class Payment;
class PaymentCallBack;
class viewOfShadow;

namespace platform {
    class Button;
    class Control;
    class Label;
    class LayoutConstraint;
    class TableView;
    class TextField;
    class View;
}

// The cancellation-reason screen, presented over a payment screen when the session asks for reasons: the
// gateway's reasons and "Any other reason" with a box for a typed one. Cancelling asks for a reason and a
// confirmation, then reports "user_cancelled" with the reason; continuing just closes the screen.
class FeedbackViewController : public platform::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
public:
    static inline const std::string anyOtherReason = "Any other reason";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    virtual void btnContinue(platform::Control& sender);
    // Escape takes the road of Continue: the question goes and the customer pays on.
    bool accessibilityPerformEscape() override;
    // The question starts on Continue, its cancel-style answer, as an alert starts on its own.
    std::shared_ptr<platform::View> preferredFocusedView() const override;
    virtual void btnAbort(platform::Control& sender);
    // Asks for the confirmation; "OK" reports the cancellation with `reason` and closes the screen.
    void cancelTransaction(const std::string& reason);
    void createGradientLayer();

    int numberOfRowsInSection(platform::TableView& tableView, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& tableView,
        const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& tableView, const platform::IndexPath& path) override;

    // The report's data: {"Error": "user canceled","Reason": "<reason as a JSON string body>"}.
    static std::string cancellationData(const std::string& reason);

    std::shared_ptr<PaymentCallBack> kovCallBack;
    std::shared_ptr<Payment> payment;
    std::vector<std::string> reasonList;
    // The chosen row's text.
    std::string selectedReason;

    std::weak_ptr<viewOfShadow> viewOfBg;
    std::weak_ptr<platform::TableView> tblOptions;
    std::weak_ptr<platform::TextField> txtDescribe;
    std::weak_ptr<platform::View> viewOfButton;
    std::weak_ptr<viewOfShadow> viewOfDescribe;
    std::weak_ptr<platform::Label> lblLine;
    // The buttons of btnAbort and btnContinue (a field cannot share a method's name here).
    std::weak_ptr<platform::Button> abortButton;
    std::weak_ptr<platform::Button> continueButton;
    // The scene keeps its constraints; the outlets are weak like every outlet.
    std::weak_ptr<platform::LayoutConstraint> heightOfTbl;
    std::weak_ptr<platform::LayoutConstraint> heightOfDescribeView;

private:
    std::shared_ptr<FeedbackViewController> self();
    void readGatewayReasons();
    void showDescribeBox(bool shown);
    void setTableHeightToContent();
    void layOutCard();

    std::shared_ptr<platform::LayoutConstraint> tableHeight_;
    std::shared_ptr<platform::LayoutConstraint> describeHeight_;
};

} // namespace tarnwick
