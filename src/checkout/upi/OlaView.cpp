/*
 * Runs the wallet screen as a loop of question and answer: btnRefresh checks the payment and the
 * network, initiateCall posts the question, and show turns the parsed reply into the eligible or
 * the refused look. The activity overlay spans each round, put up before the request and taken
 * down by the reply. Pay starts disabled and is enabled here by an eligible reply alone; it then
 * hands a fixed form to the bank page.
 */
#include "checkout/upi/OlaView.h"

#include "checkout/host/Constants.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/modes/BankPageHandOff.h"
#include "checkout/upi/OlaEligibilityReply.h"
#include "paywithtarnwick/Payment.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toast.h"

namespace tarnwick {

using platform::Rect;

namespace {
    constexpr double margin = 16;
}

std::shared_ptr<OlaView> OlaView::self() { return std::static_pointer_cast<OlaView>(shared_from_this()); }

void OlaView::loadView()
{
    BadgedPaymentScreen::loadView();
    loadPayChrome();
    const auto title = std::make_shared<platform::Label>();
    title->setNumberOfLines(0);
    title->setFont(platform::Font::systemFont(16));
    const auto subtitle = std::make_shared<platform::Label>();
    subtitle->setNumberOfLines(0);
    subtitle->setFont(platform::Font::systemFont(14));
    const auto refresh = std::make_shared<platform::Button>();
    refresh->setTitle("Try again");
    refresh->setTitleColor(platform::Color::systemBlue());
    refresh->addTarget(self(), &OlaView::btnRefresh, "btnRefresh:");
    // The members set below are weak, so the view must own the three parts before the local
    // pointers go.
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { title, subtitle, refresh })
        view()->addSubview(part);
    lblTitle = title;
    lblSubTitle = subtitle;
    btnRefreshButton = refresh;
}

void OlaView::viewDidLoad()
{
    BadgedPaymentScreen::viewDidLoad();
    view()->setBackgroundColor(color::mainViewBackground);
    // Pay is disabled before the first question is asked, so that it cannot be used while the
    // answer is open.
    if (const auto pay = btnPay.lock())
        pay->setEnabled(false);
    btnRefresh(nullptr);
    // Only a check that went out (its overlay shows) is announced: offline nothing is being checked.
    if (const auto title = lblTitle.lock(); title && platform::ActivityOverlay::find(*view()))
        title->setText(checkingHeadline);
    if (const auto refresh = btnRefreshButton.lock())
        refresh->setHidden(true);
    setEdgesForExtendedLayout(platform::RectEdge::none);
    setNavigationGradient();
}

void OlaView::viewDidLayoutSubviews()
{
    // The parts sit below the area that the pay chrome leaves free: from its top the title takes
    // 24 to 72, the subtitle 76 to 116 and the button 120 to 156. A content width of 320 leaves
    // 288 between the margins.
    const Rect content = layoutPayChrome();
    const double width = content.width() - 2 * margin;
    if (const auto title = lblTitle.lock())
        title->setFrame(Rect(margin, content.minY() + 24, width, 48));
    if (const auto subtitle = lblSubTitle.lock())
        subtitle->setFrame(Rect(margin, content.minY() + 76, width, 40));
    if (const auto refresh = btnRefreshButton.lock())
        refresh->setFrame(Rect(margin, content.minY() + 120, 120, 36));
    createGradientLayer();
}

void OlaView::btnRefresh(const void*)
{
    if (!payment)
        return;
    if (!payment->isConnectedToNetwork()) {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        return;
    }
    // The overlay goes up before the call because show() hides it when the reply comes, and
    // viewDidLoad reads its presence as the sign that a check went out.
    platform::ActivityOverlay::show(*view());
    initiateCall();
}

void OlaView::initiateCall()
{
    const bool test = payment && payment->mode == "test";
    GatewayPost::send(test ? Constants::applyOlaMoneyEligibility_TEST() : Constants::applyOlaMoneyEligibility(),
        { { "access_key", payment ? payment->access_token : std::nullopt } },
        [self = self()](const platform::HttpResponse& response) { self->show(OlaEligibilityReply::read(response)); });
}

void OlaView::show(const OlaEligibilityReply& reply)
{
    platform::ActivityOverlay::hide(*view());
    switch (reply.outcome) {
    case OlaEligibilityReply::Outcome::eligible:
        showEligible(reply.text);
        return;
    case OlaEligibilityReply::Outcome::notEligible:
    // A refusal and a failed request look the same to the customer: the text of either one is
    // shown and the check can be repeated.
    case OlaEligibilityReply::Outcome::failed:
        showRefusal(reply.text);
        return;
    }
}

void OlaView::showEligible(const std::string& message)
{
    if (const auto pay = btnPay.lock())
        pay->setEnabled(true);
    if (const auto title = lblTitle.lock()) {
        // The headline already ends in +91 and the phone is joined to it without a space: "12345"
        // reads "+9112345". A missing phone leaves the bare prefix.
        title->setText(eligibleHeadline + (payment ? payment->phone.value_or("") : std::string()));
        // An earlier refusal may have left the title red and the subtitle hidden, so both are set
        // back here.
        title->setTextColor(platform::Color::black());
    }
    if (const auto subtitle = lblSubTitle.lock()) {
        subtitle->setText(message);
        subtitle->setTextColor(color::green);
        subtitle->setHidden(false);
    }
    if (const auto refresh = btnRefreshButton.lock())
        refresh->setHidden(true);
}

void OlaView::showRefusal(const std::string& text)
{
    // Pay is not touched on this road, so it keeps the disabled state from viewDidLoad. An empty
    // text raises no toast.
    if (!text.empty())
        platform::Toast::show(*view(), text);
    if (const auto refresh = btnRefreshButton.lock())
        refresh->setHidden(false);
    if (const auto subtitle = lblSubTitle.lock())
        subtitle->setHidden(true);
    if (const auto title = lblTitle.lock()) {
        title->setTextColor(platform::Color::red());
        title->setText(text);
    }
}

void OlaView::btnPayAction(const void*)
{
    view()->endEditing(true);
    prepareCheckOut();
}

void OlaView::prepareCheckOut()
{
    // The card and discount fields are sent empty, and "paymentoption" names the wallet. No chosen
    // coupon is passed on as an empty list, and a missing payment or token as an empty access key.
    const BankPage::Params form {
        { "access_key", payment ? payment->access_token.value_or("") : "" },
        { "saved_card_id", "" },
        { "paymentoption", "olaview" },
        { "checkboxdebit", "" },
        { "cardType", "" },
        { "selected_coupon", BankPageHandOff::couponListText(selectedCoupon.value_or(std::vector<std::int64_t> {})) },
        { "saved_card_cvv", "" },
        { "discount_code", "" },
    };
    BankPageHandOff::open(*this, handOff, payment, paymentCallback, form);
}

} // namespace tarnwick
