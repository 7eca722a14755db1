/*
 * Shows the bank's page in a web view and turns the way it ends into one report to the root
 * controller. setUp() must come before the view loads, because viewDidLoad() builds the submitted
 * form from its data. A finished load at the completion address leads through readCompletionPage()
 * to finishWith(), which either reports the outcome or returns the customer to correct the card.
 * Load failures, a dead web process and a confirmed back question go through report() as well. The
 * shared finished_ flag lets only the first of these endings count.
 */
#include "checkout/session/WebPaymentViewController.h"

#include "checkout/host/Constants.h"
#include "checkout/host/PaymentCallBack.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/session/BankCompletion.h"
#include "checkout/session/CheckoutClosing.h"
#include "checkout/session/TimeProgress.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/web/WebView.h"

namespace tarnwick {

using platform::DispatchQueue;

namespace {
    // Shown on the bank page at once and again, for its full time, on the screen the customer returns to.
    void showCardValidationToast(platform::ViewController& screen)
    {
        platform::Toast::show(*screen.view(), stringConstants::cardValidationErrorMessage);
    }
}

void WebPaymentViewController::setUp(const BankPage::Params& param)
{
    data_ = BankPage::bankPageParams(param);
    // Cleared for each payment, so that nothing stored under these keys before is taken for this
    // one's.
    const auto defaults = platform::UserDefaults::standard();
    for (const char* key : { "USER-CANCELLED-ON-VERIFY", "USER-CANCELLED", "ON-REDIRECT-URL" })
        defaults->removeObject(key);
}

void WebPaymentViewController::loadView()
{
    ViewController::loadView();
    // Sized when the screen is laid out: a web view drawn at a size of the moment draws again.
    auto page = std::make_shared<platform::WebView>();
    view()->addSubview(page);
    webView = page;
}

void WebPaymentViewController::viewDidLoad()
{
    // The bank's pages start below the navigation bar.
    setEdgesForExtendedLayout(platform::RectEdge::none);
    setNavigationGradient();
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    const auto page = webView.lock();
    // Set before the form is queued for loading, so that the first page's events are already
    // heard.
    if (page)
        page->setDelegate(std::static_pointer_cast<platform::WebViewDelegate>(self()));
    view()->setBackgroundColor(color::mainViewBackground);

    actIndi = showActivityIndicatory(*view());
    view()->addSubview(actIndi);
    startIndicator();

    const std::string submitAddress = isTestMode() ? Constants::submitPayment_TEST() : Constants::submitPayment();
    if (page) {
        // The form is built now, but loaded on a later turn of the main queue and only if the web
        // view still exists.
        DispatchQueue::main().async([weakPage = std::weak_ptr(page), html = BankPage::form(data_, submitAddress)] {
            if (const auto shown = weakPage.lock())
                shown->loadHTMLString(html);
        });
        page->setUserInteractionEnabled(true);
    }
    setTitle(stringConstants::navigationTitle());
    // The ticks stop while the bank page is up; of the ways off this page, only the return for a
    // card correction resumes them.
    TimeProgress::timeProgress().freezeTimer();
}

void WebPaymentViewController::viewDidLayoutSubviews()
{
    if (const auto page = webView.lock())
        page->setFrame(view()->bounds());
}

void WebPaymentViewController::viewWillDisappear(bool animated)
{
    CheckoutViewController::viewWillDisappear(animated);
    // The view also disappears when something covers it; only being taken off the stack counts as
    // leaving.
    if (!isMovingFromParent())
        return;
    // The flag is up only while popViewController() runs in returnForCardCorrection(), so this
    // branch depends on the pop calling this method before it returns.
    if (returningForCorrection_) {
        TimeProgress::timeProgress().resumeTimer();
        return;
    }
    // After the pop has finished: a page left without an outcome still gives the host one, and the whole
    // checkout closes. Nothing of the page is kept for that: it may be gone by then.
    const bool reportsBack = !finished_ && paymentCallback;
    finished_ = true;
    std::weak_ptr<PaymentCallBack> root = paymentCallback;
    // Fetched now, because the popped screen may no longer have a navigation controller when the
    // block runs.
    std::weak_ptr<platform::NavigationController> checkout = navigationController();
    DispatchQueue::main().async([reportsBack, root, checkout] {
        if (const auto callback = root.lock(); callback && reportsBack)
            callback->transactionResponse(backPressedData, StaticDataModel::TXN_BANK_BACK_PRESSED_CODE);
        // Runs whether or not a back report was sent: a page that had already reported closes the
        // checkout here too.
        CheckoutClosing::dismissCheckout(checkout.lock(), true);
    });
}

void WebPaymentViewController::startIndicator()
{
    if (actIndi)
        actIndi->startAnimating();
}

void WebPaymentViewController::stopAnimating()
{
    if (actIndi)
        actIndi->stopAnimating();
}

void WebPaymentViewController::webViewDidFinishLoad(platform::WebView& page)
{
    const std::string address = page.currentUrl();
    if (const auto shown = webView.lock())
        shown->setUserInteractionEnabled(true);
    // Held weakly: a closed bank page lets its web view go at once.
    delayWithSeconds(3.0, [weakSelf = std::weak_ptr(self())] {
        if (const auto screen = weakSelf.lock())
            screen->stopAnimating();
    });
    const std::string completionAddress
        = isTestMode() ? Constants::paymentResponse_TEST() : Constants::paymentResponse();
    // An exact comparison: the same address with a query or a trailing slash is treated as one
    // more bank page.
    if (address != completionAddress)
        return;
    // From here on a load failure is no longer reported, as it would take the place of the outcome
    // the page holds.
    completionLoaded_ = true;
    std::weak_ptr<platform::WebView> completed = std::static_pointer_cast<platform::WebView>(page.shared_from_this());
    DispatchQueue::main().async([weakSelf = std::weak_ptr(self()), completed] {
        const auto screen = weakSelf.lock();
        const auto shown = completed.lock();
        if (screen && shown)
            screen->readCompletionPage(*shown);
    });
}

void WebPaymentViewController::didFailLoadWithError(platform::WebView&, const std::string& error)
{
    // During a pending correction the customer is about to go back to the card, so a failing page
    // must not end the checkout.
    if (completionLoaded_ || correctionPending_)
        return;
    stopAnimating();
    report(error, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE, paymentCallback);
}

void WebPaymentViewController::webContentProcessDidTerminate(platform::WebView&, const std::string& reason)
{
    // Unlike a load failure, this is reported even after the completion page has loaded, since a
    // dead page can no longer hand over its data. If the outcome was already reported, report()
    // drops this one.
    if (correctionPending_)
        return;
    stopAnimating();
    report(reason, StaticDataModel::TXN_ERROR_SERVER_ERROR_CODE, paymentCallback);
}

void WebPaymentViewController::readCompletionPage(platform::WebView& page)
{
    stopAnimating();
    // The result arrives later, when the screen may be gone; it is then discarded.
    page.evaluateJavaScript(responseDataScript, [weakSelf = std::weak_ptr(self())](std::string result) {
        if (const auto screen = weakSelf.lock())
            screen->finishWith(result);
    });
}

void WebPaymentViewController::finishWith(const std::string& data)
{
    // The completion page may load more than once, and a second reading must neither report again
    // nor start a second correction.
    if (finished_ || correctionPending_ || !paymentCallback)
        return;
    const auto outcome = BankCompletion::outcome(data);
    if (outcome.cardValidation)
        returnForCardCorrection();
    else
        report(data, outcome.status, paymentCallback);
}

void WebPaymentViewController::report(
    const std::string& data, const std::string& status, const std::shared_ptr<PaymentCallBack>& to)
{
    if (finished_ || !to)
        return;
    // Set before the call, because the receiver may close the checkout at once and
    // viewWillDisappear() would then send a back report on top. Without a receiver the flag stays
    // down, so a later ending can still report.
    finished_ = true;
    to->transactionResponse(data, status);
}

void WebPaymentViewController::returnForCardCorrection()
{
    // Holds off load failures, a dead web process and a second reading for the two seconds the
    // message is shown. The back question still works, as report() looks only at finished_.
    correctionPending_ = true;
    showCardValidationToast(*this);
    delayWithSeconds(2.0, [weakSelf = std::weak_ptr(self())] {
        const auto self = weakSelf.lock();
        const auto navigation = self ? self->navigationController() : nullptr;
        // A confirmed back question in the meantime has ended the checkout instead.
        if (!navigation || navigation->topViewController() != self || self->finished_)
            return;
        // Both flags go up before the pop: returningForCorrection_ makes viewWillDisappear()
        // resume the countdown where it would otherwise close the checkout.
        self->finished_ = true;
        self->returningForCorrection_ = true;
        navigation->popViewController(true);
        self->returningForCorrection_ = false;
        // After the pop the top screen is the one the customer came from.
        if (const auto returnedTo = navigation->topViewController())
            showCardValidationToast(*returnedTo);
    });
}

void WebPaymentViewController::backBtnAction(platform::BarButtonItem&) { confirmBack(paymentCallback); }

void WebPaymentViewController::btnNavBack(const void*) { confirmBack(paymentCallback); }

void WebPaymentViewController::btnBackNav(const void*) { confirmBack(paymentCallback); }

bool WebPaymentViewController::askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo)
{
    // The answer goes to `reportTo`, not to paymentCallback, so whoever asked learns of a
    // confirmed leave first.
    confirmBack(reportTo);
    return true;
}

void WebPaymentViewController::confirmBack(const std::shared_ptr<PaymentCallBack>& reportTo)
{
    auto alert = std::make_shared<platform::AlertController>(
        "Confirm", "Are you sure you want to cancel?", platform::AlertControllerStyle::alert);
    alert->addAction(std::make_shared<platform::AlertAction>(
        "Yes", platform::AlertActionStyle::defaultStyle,
        [weakSelf = std::weak_ptr(self()), reportTo](platform::AlertAction&) {
            if (const auto screen = weakSelf.lock())
                screen->report(backPressedData, StaticDataModel::TXN_BANK_BACK_PRESSED_CODE, reportTo);
        }));
    // Has no handler: the page carries on and nothing is reported.
    alert->addAction(std::make_shared<platform::AlertAction>("No", platform::AlertActionStyle::cancel));
    present(alert, true);
}

std::shared_ptr<WebPaymentViewController> WebPaymentViewController::self()
{
    return std::static_pointer_cast<WebPaymentViewController>(shared_from_this());
}

// Without a payment this is false, and the addresses outside test mode are used.
bool WebPaymentViewController::isTestMode() const { return payment && Constants::isTestMode(payment->mode); }

} // namespace tarnwick
