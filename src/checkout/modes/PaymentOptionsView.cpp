/*
 * Shows the session's payment modes as tiles and opens the screen of the tapped one. loadView
 * builds the views, and viewDidLoad then takes the mode names from the payment and picks the
 * button bar to show. A tap runs from didSelectItemAt to dispatch, which looks up the mode's code,
 * works out the amount for it and calls the matching hand-off method. That method fills the new
 * screen's inputs and pushes it through handOff_, so payableAmount must be set before it runs.
 * Leaving by a cancel goes through CancelAction.
 */
#include "checkout/modes/PaymentOptionsView.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/GradientBackground.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/kit/CancelConfirmation.h"
#include "checkout/modes/CancelAction.h"
#include "checkout/modes/CardScreenInputs.h"
#include "checkout/modes/ListOptionsView.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "checkout/modes/SavedCardsInputs.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/modes/TileGrid.h"
#include "checkout/modes/WalletPinViewController.h"
#include "paywithtarnwick/Payment.h"
#include "paywithtarnwick/StaticDataModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toast.h"
#include "platform/web/WebEngine.h"

namespace tarnwick {

using Chrome = PaymentScreenChrome;
using platform::Rect;

// Works only once a shared_ptr owns this screen, so it must not be called from a constructor.
std::shared_ptr<PaymentOptionsView> PaymentOptionsView::self()
{
    return std::static_pointer_cast<PaymentOptionsView>(shared_from_this());
}

// Built on the first call and kept from then on. The rows point at the strings in Constants
// instead of copying them, and dispatch compares the text, not the pointers. To open, a mode needs
// a row here as well as a code in Constants::paymentOptionsList.
const std::vector<std::pair<const std::string*, PaymentOptionsView::HandOff>>& PaymentOptionsView::dispatchTable()
{
    static const std::vector<std::pair<const std::string*, HandOff>> table {
        { &Constants::DebitCardOption, &PaymentOptionsView::onDebitCardSelected },
        { &Constants::CreditCardOption, &PaymentOptionsView::onCreditCardSelected },
        { &Constants::NetBankingOption, &PaymentOptionsView::onNetbankingSelected },
        { &Constants::WalletsCashCardOption, &PaymentOptionsView::onWalletSelected },
        { &Constants::DebitAtmOption, &PaymentOptionsView::onDebitAtmSelected },
        { &Constants::SavedCardOption, &PaymentOptionsView::onSaveCardSelected },
        { &Constants::UpiOption, &PaymentOptionsView::onUPISelected },
        { &Constants::EmaiOption, &PaymentOptionsView::onEMISelected },
        { &Constants::olaOption, &PaymentOptionsView::onOlaSelected },
    };
    return table;
}

// The view members set here are weak: the view tree owns the views, so each use elsewhere locks
// the member and copes with a null.
void PaymentOptionsView::loadView()
{
    CheckoutViewController::loadView();
    auto& root = *view();
    const auto panel = Chrome::makeAmountPanel();
    root.addSubview(panel.panel);
    viewOfPayAmount = panel.panel;
    lblTotalAmount = panel.total;
    lblPayableAmount = panel.caption;
    lblConvenienceFee = panel.fee;

    const auto strip = SecurityBadgeStrip::makeCollectionView({});
    root.addSubview(strip);
    collectionBanner = strip;
    // Must exist before this screen becomes a data source, because the count, cell and size
    // callbacks ask badges_ first which collection is calling.
    badges_ = std::make_shared<SecurityBadgeStrip>(strip);
    strip->setDataSource(self());
    strip->setDelegate(self());
    loadGrid(root);
    loadBars(root);
}

void PaymentOptionsView::loadGrid(platform::View& root)
{
    const auto box = std::make_shared<viewOfShadow>();
    box->setBackgroundColor(platform::Color::white());
    root.addSubview(box);
    viewBgCollectionMenu = box;
    // This screen serves the grid as well as the badge strip, so the callbacks have to tell the
    // two apart by the collection passed in.
    const auto grid = TileGrid::make(self(), self());
    box->addSubview(grid);
    collectionMenu = grid;
}

// Builds both bars whatever the mode, since layout needs the plain bar's frame even when only the
// test bar shows.
void PaymentOptionsView::loadBars(platform::View& root)
{
    const auto bar = Chrome::makeButtonBar();
    root.addSubview(bar);
    btnViewCancel = bar;
    const auto cancel = Chrome::makeBarButton("Cancel");
    bar->addSubview(cancel);
    btnCancel = cancel;

    const auto testBar = Chrome::makeButtonBar();
    root.addSubview(testBar);
    viewOfFailed = testBar;
    const auto testCancel = Chrome::makeBarButton("Cancel");
    const auto failed = Chrome::makeBarButton("Failed");
    // A label without text: its white background alone draws the line that layoutBar receives with
    // the two test buttons.
    const auto line = std::make_shared<platform::Label>();
    line->setBackgroundColor(platform::Color::white());
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { testCancel, failed, line })
        testBar->addSubview(part);
    btnTestCancel = testCancel;
    btnTestFailed = failed;
    lblLine = line;

    for (const auto& button : { cancel, testCancel })
        button->addTarget(self(), &PaymentOptionsView::cancelTransaction, "cancelTransaction:");
    failed->addTarget(self(), &PaymentOptionsView::btnFailedTransaction, "btnFailedTransaction:");
}

void PaymentOptionsView::viewDidLoad()
{
    CheckoutViewController::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    if (payment)
        paymentOptions = payment->payment_options;
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    storyBoard = Constants::getStoryboardInstance();
    // Without a payment this is false, so the plain bar with its single Cancel button shows.
    const bool testMode = payment && Constants::isTestMode(payment->mode);
    if (const auto testBar = viewOfFailed.lock())
        testBar->setHidden(!testMode);
    if (const auto bar = btnViewCancel.lock())
        bar->setHidden(testMode);
    setNavigationGradient();
}

// Painting again on each appearance resets the amount texts after the customer comes back from a
// mode's screen.
void PaymentOptionsView::viewWillAppear(bool animated)
{
    CheckoutViewController::viewWillAppear(animated);
    createGradientLayer();
}

void PaymentOptionsView::viewDidAppear(bool animated)
{
    CheckoutViewController::viewDidAppear(animated);
    platform::WebEngine::prepare(*view());
}

void PaymentOptionsView::viewDidLayoutSubviews()
{
    const auto& root = *view();
    const auto bar = btnViewCancel.lock();
    const Rect content = Chrome::layout(root, viewOfPayAmount.lock().get(), bar.get());
    const double y = TileGrid::placeBadgeStrip(collectionBanner.lock().get(), content);
    if (const auto box = viewBgCollectionMenu.lock()) {
        // The height is cut off at zero: if the content ends at 600 and the strip leaves y at 610,
        // the box gets height 0 instead of a negative one.
        box->setFrame(Rect(0, y, content.width(), std::max(0.0, content.maxY() - y - TileGrid::gap)));
        if (const auto grid = collectionMenu.lock())
            grid->setFrame(box->bounds());
    }
    if (bar)
        Chrome::layoutBar(*bar, { btnCancel.lock().get() }, nullptr);
    // In test mode the plain bar is hidden but still laid out above, and its frame places the test
    // bar.
    if (const auto testBar = viewOfFailed.lock(); testBar && bar) {
        testBar->setFrame(bar->frame());
        Chrome::layoutBar(*testBar, { btnTestCancel.lock().get(), btnTestFailed.lock().get() }, lblLine.lock().get());
    }
}

void PaymentOptionsView::createGradientLayer()
{
    const auto& root = *view();
    const auto bar = btnViewCancel.lock();
    const auto total = lblTotalAmount.lock();
    const auto fee = lblConvenienceFee.lock();
    // The chooser shows the plain order amount and no fee, as the amount for a mode is worked out
    // only when its tile is tapped.
    if (fee)
        fee->setText("");
    if (total)
        total->setText(Chrome::moneyText(SessionReply::orderAmount(payment.get())));
    setTitle(stringConstants::navigationTitle());
    Chrome::paintAmountPanel(root, viewOfPayAmount.lock().get(), { total.get(), lblPayableAmount.lock().get(), fee.get() });
    Chrome::paintButtonBar(root, bar.get(), { btnCancel.lock().get() });
    if (const auto testBar = viewOfFailed.lock()) {
        // The test bar takes the button bar's height: both sit in the same place.
        const double height = bar ? bar->frame().height() : testBar->frame().height();
        paintGradient(*testBar, Rect(0, 0, root.frame().width(), height), Color::buttonStartColor, Color::buttonEndColor);
        Chrome::raise(*testBar, { btnTestCancel.lock().get(), btnTestFailed.lock().get(), lblLine.lock().get() });
    }
}

// The button for this sits on the test bar, which viewDidLoad hides outside test mode. It differs
// from a cancel in its message, its data and its transaction code.
void PaymentOptionsView::btnFailedTransaction(const void*)
{
    CancelConfirmation::confirm(*this, stringConstants::failedTransactionMessage, kovCallBack, userFailedData,
        StaticDataModel::TXN_USER_FAILED_CODE);
}

void PaymentOptionsView::cancelTransaction(const void*) { CancelAction::run(*this, payment, kovCallBack); }

// Runs the same steps as the Cancel button but reports to the callback it is given, not to
// kovCallBack. The answer is true whatever CancelAction does.
bool PaymentOptionsView::askToLeave(const std::shared_ptr<PaymentCallBack>& reportTo)
{
    CancelAction::run(*this, payment, reportTo);
    return true;
}

void PaymentOptionsView::btnBackNav(const void* sender) { cancelTransaction(sender); }

// Goes back one screen only if this view is not already leaving its parent and the coupon status
// is not false. In the other cases the customer is taken through the cancel steps.
void PaymentOptionsView::tarnBack(platform::Button*)
{
    const auto couponStatus = SessionReply::couponStatus(payment.get());
    if (isMovingFromParent() || couponStatus == false) {
        // Stands in as the sender only; cancelTransaction ignores its argument.
        const auto sender = std::make_shared<platform::Button>();
        cancelTransaction(sender.get());
        return;
    }
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

// Expects the mode's code, as dispatch passes it, and not the name shown on the tile.
double PaymentOptionsView::getPayableAmount(const std::string& paymentMode) const
{
    return SessionReply::payableAmount(payment.get(), paymentMode);
}

int PaymentOptionsView::numberOfItemsInSection(platform::CollectionView& asking, int section)
{
    if (badges_->isStrip(asking))
        return badges_->numberOfItemsInSection(asking, section);
    return static_cast<int>(paymentOptions.size());
}

std::shared_ptr<platform::CollectionViewCell> PaymentOptionsView::cellForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    if (badges_->isStrip(asking))
        return badges_->cellForItemAt(asking, path);
    auto cell = asking.dequeueReusableCell(CollectionBanner::reuseIdentifier, path);
    const auto tile = std::dynamic_pointer_cast<CollectionBanner>(cell);
    // A cell of another class or a row outside the list is returned as dequeued, which keeps the
    // index below within bounds.
    if (!tile || path.row < 0 || path.row >= static_cast<int>(paymentOptions.size()))
        return cell;
    const std::string& name = paymentOptions[static_cast<std::size_t>(path.row)];
    const std::string imageName = modeEntry(name, "image");
    const auto icon = imageName.empty() ? std::nullopt : platform::Image::named(imageName);
    // The icon is set even when there is none, because a reused cell would otherwise keep the
    // picture of the mode it showed before.
    if (const auto imageView = tile->imgView.lock())
        imageView->setImage(icon);
    if (const auto title = tile->lblTitle.lock())
        title->setText(name);
    return cell;
}

std::optional<platform::Size> PaymentOptionsView::sizeForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    if (badges_->isStrip(asking))
        return badges_->sizeForItemAt(asking, path);
    return TileGrid::tileSize();
}

void PaymentOptionsView::didSelectItemAt(platform::CollectionView& asking, const platform::IndexPath& path)
{
    // Comes before the checks so that a tap which leads nowhere does not leave its tile selected.
    asking.deselectItem(path);
    const auto grid = collectionMenu.lock();
    // Lets only taps on the grid through, and only while handOff_ is ready for this screen; a tap
    // on the badge strip ends here.
    if (grid.get() != &asking || !payment || !handOff_.isReady(*this))
        return;
    // Checked before anything is opened, so an offline customer gets a toast and stays on the
    // chooser.
    if (!payment->isConnectedToNetwork()) {
        platform::Toast::show(*view(), stringConstants::noInternetToastMessage);
        return;
    }
    if (path.row < 0 || path.row >= static_cast<int>(paymentOptions.size()))
        return;
    dispatch(paymentOptions[static_cast<std::size_t>(path.row)]);
}

// Looks up the mode first and then the member within its entry. An unknown mode and a missing
// member both give an empty string, which callers take as no icon or as a mode that cannot be
// opened.
std::string PaymentOptionsView::modeEntry(const std::string& modeName, const std::string& member)
{
    const auto entry = Constants::paymentOptionsList.find(modeName);
    if (entry == Constants::paymentOptionsList.end())
        return {};
    const auto value = entry->second.find(member);
    return value == entry->second.end() ? std::string() : value->second;
}

// For a tile named as Constants::UpiOption, the code is read from the options list, the amount is
// computed for that code, and onUPISelected receives the code and opens "UPIView".
void PaymentOptionsView::dispatch(const std::string& modeName)
{
    const std::string code = modeEntry(modeName, "code");
    if (code.empty())
        return;
    // Stored before the hand-off runs, because each of the open methods copies this member into
    // the new screen.
    payableAmount = getPayableAmount(code);
    // Every mode name with a code has its hand-off in the table.
    for (const auto& [name, handOff] : dispatchTable()) {
        // The loop goes on after a match, so the names in the table must differ, or one tap would
        // run two hand-offs.
        if (*name == modeName)
            (this->*handOff)(code);
    }
}

// Gives null until viewDidLoad has set the storyboard. The callers cast the result and return
// quietly on null, so a missing scene and one of the wrong type end the same way.
std::shared_ptr<platform::ViewController> PaymentOptionsView::instantiate(const std::string& scene) const
{
    return storyBoard ? storyBoard->instantiateViewController(scene) : nullptr;
}

// Knows the screen only through ModeScreenInputs, so a scene opened here must derive from that
// class beside its view controller; otherwise the cast fails and nothing is pushed.
void PaymentOptionsView::openModeScreen(const std::string& scene, const std::string& mode, bool withCoupons)
{
    const auto screen = instantiate(scene);
    const auto inputs = std::dynamic_pointer_cast<ModeScreenInputs>(screen);
    if (!inputs)
        return;
    inputs->payment = payment;
    inputs->payableAmount = payableAmount;
    inputs->paymentCallback = kovCallBack;
    inputs->paymentMode = mode;
    if (withCoupons && payment)
        inputs->selectedCoupon = payment->selected_coupon;
    // Pushed last, so that the inputs are in place before the screen's view loads.
    handOff_.push(*this, screen);
}

// Debit and credit cards share the "CardView" scene; isDebit and the mode's code tell it which one
// was tapped.
void PaymentOptionsView::openCardScreen(const std::string& mode, bool isDebit)
{
    const auto screen = instantiate("CardView");
    const auto inputs = std::dynamic_pointer_cast<CardScreenInputs>(screen);
    if (!inputs)
        return;
    inputs->takeCardHandOff(payment, kovCallBack, payableAmount, mode, isDebit);
    inputs->isDiscount = SessionReply::isDiscountEnabled(payment.get());
    handOff_.push(*this, screen);
}

// Callers must name the list class themselves, since it cannot be deduced from a lambda. The
// lambda must capture nothing, or it would not convert to the function pointer.
template <class List>
void PaymentOptionsView::openList(const std::string& scene, const std::string& mode, void (*mark)(List&))
{
    const auto list = std::dynamic_pointer_cast<List>(instantiate(scene));
    if (!list)
        return;
    list->payment = payment;
    // Sets the flags that say what the list is for; they have to be there before the push.
    mark(*list);
    list->payableAmount = payableAmount;
    list->paymentMode = mode;
    list->paymentCallback = kovCallBack;
    handOff_.push(*this, list);
}

void PaymentOptionsView::onDebitCardSelected(const std::string& mode) { openCardScreen(mode, true); }

void PaymentOptionsView::onCreditCardSelected(const std::string& mode) { openCardScreen(mode, false); }

// Net banking and EMI open the same class, so each sets both flags and exactly one of them is
// true.
void PaymentOptionsView::onNetbankingSelected(const std::string& mode)
{
    openList<ListOptionsView>("ListOptionsView", mode, [](ListOptionsView& list) {
        list.isNetBanking = true;
        list.isEMI = false;
    });
}

void PaymentOptionsView::onEMISelected(const std::string& mode)
{
    openList<ListOptionsView>("ListOptionsView", mode, [](ListOptionsView& list) {
        list.isNetBanking = false;
        list.isEMI = true;
    });
}

// Wallets and debit cards with ATM PIN share one screen in the same way, but here each sets only
// its own flag.
void PaymentOptionsView::onWalletSelected(const std::string& mode)
{
    openList<WalletPinViewController>(
        "WalletPinViewController", mode, [](WalletPinViewController& list) { list.isWallet = true; });
}

void PaymentOptionsView::onDebitAtmSelected(const std::string& mode)
{
    openList<WalletPinViewController>(
        "WalletPinViewController", mode, [](WalletPinViewController& list) { list.isDebitAtm = true; });
}

void PaymentOptionsView::onSaveCardSelected(const std::string& mode)
{
    // Asks Constants for the storyboard instead of using the storyBoard member, so this path does
    // not depend on what viewDidLoad stored.
    const auto storyboard = Constants::getStoryboardInstance();
    const auto screen = storyboard ? storyboard->instantiateViewController("SaveCardsViewController") : nullptr;
    const auto inputs = std::dynamic_pointer_cast<SavedCardsInputs>(screen);
    if (!inputs)
        return;
    inputs->payment = payment;
    inputs->payableAmount = payableAmount;
    inputs->kovCallBack = kovCallBack;
    inputs->isDiscount = SessionReply::isDiscountEnabled(payment.get());
    // Without a payment the access key and the coupons keep the values the new screen started
    // with.
    if (payment) {
        inputs->accessKey = payment->access_token;
        inputs->selectedCoupon = payment->selected_coupon;
    }
    inputs->publicKey = SessionReply::publicKey(payment.get());
    inputs->paymentMode = mode;
    handOff_.push(*this, screen);
}

void PaymentOptionsView::onUPISelected(const std::string& mode) { openModeScreen("UPIView", mode, false); }

// Unlike UPI, this mode also hands over the chosen coupons, which openModeScreen copies only when
// there is a payment.
void PaymentOptionsView::onOlaSelected(const std::string& mode) { openModeScreen("OlaView", mode, true); }

} // namespace tarnwick
