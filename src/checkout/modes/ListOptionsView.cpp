/*
 * Shows banks as a grid of tiles, with a searchable list laid over the screen for the rest, and
 * opens the next screen for the bank chosen. In EMI mode the banks come from a request made on
 * load, and its reply decides between the grid and an error panel; otherwise they are read at once
 * from the session reply. The screen is data source and delegate for the badge strip, the grid and
 * the table, so the collection methods first ask whether the strip is calling. Tiles and rows read
 * separate lists, and both end in the same choice step.
 */
#include "checkout/modes/ListOptionsView.h"

#include "checkout/host/Constants.h"
#include "checkout/host/GatewayPost.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/CollectionBanner.h"
#include "checkout/kit/ListCustomCell.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/modes/BankLogo.h"
#include "checkout/modes/BankPageHandOff.h"
#include "checkout/modes/EMIOptionsReply.h"
#include "checkout/modes/EMIPlanInputs.h"
#include "checkout/modes/SessionReply.h"
#include "checkout/modes/TileGrid.h"
#include "paywithtarnwick/Payment.h"
#include "platform/ui/ActivityOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toast.h"

#include <algorithm>

namespace tarnwick {

using platform::Json;
using platform::Rect;

namespace {
    constexpr double gap = TileGrid::gap;
    constexpr double searchBarHeight = 44;
    constexpr double messageToastSeconds = 2.0;

    // Gives nothing for a list not yet set and for an index outside it: with three entries, 0 to 2
    // give a pointer and 3 gives null. The pointer leads into the list itself, so it must not be
    // kept once that list is replaced.
    template <class T> const T* at(const std::optional<std::vector<T>>& list, int index)
    {
        if (!list || index < 0 || index >= static_cast<int>(list->size()))
            return nullptr;
        return &(*list)[static_cast<std::size_t>(index)];
    }

    std::shared_ptr<platform::Button> makeLinkButton(const std::string& title)
    {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(title);
        button->setTitleColor(color::textColor);
        return button;
    }
} // namespace

// Needs the screen to be owned by a shared pointer already, so it cannot be used in the
// constructor.
std::shared_ptr<ListOptionsView> ListOptionsView::self()
{
    return std::static_pointer_cast<ListOptionsView>(shared_from_this());
}

void ListOptionsView::loadView()
{
    // The base class goes first, since the parts below are added to the root view taken after it.
    PaymentScreen::loadView();
    loadChrome();
    auto& root = *view();
    const auto strip = SecurityBadgeStrip::makeCollectionView({});
    strip->setDataSource(self());
    strip->setDelegate(self());
    root.addSubview(strip);
    // The member is weak and relies on the view tree to keep the strip alive, so later uses lock
    // it and test the result.
    collectionBanner = strip;
    // Must be set before the strip or the grid asks for items, as the collection methods consult
    // it first.
    badges_ = std::make_shared<SecurityBadgeStrip>(strip);
    loadGrid(root);
    loadDiffBankRow(root);
    loadErrorPanel(root);
    // Added last, so that it starts out above the other parts.
    loadOverlay(root);
}

void ListOptionsView::loadGrid(platform::View& root)
{
    viewOfCollections = std::make_shared<viewOfShadow>();
    viewOfCollections->setBackgroundColor(platform::Color::white());
    root.addSubview(viewOfCollections);
    const auto grid = TileGrid::make(self(), self());
    viewOfCollections->addSubview(grid);
    collectionMenu = grid;
}

void ListOptionsView::loadDiffBankRow(platform::View& root)
{
    const auto row = std::make_shared<viewOfShadow>();
    row->setBackgroundColor(platform::Color::white());
    const auto button = makeLinkButton("Choose a different bank");
    button->addTarget(self(), &ListOptionsView::btnDiffrentBank, "btnDiffrentBank:");
    row->addSubview(button);
    root.addSubview(row);
    viewOfDiffBank = row;
    diffBankButton_ = button;
    heightOfViewDiffBank = std::make_shared<platform::LayoutConstraint>(diffBankRowHeight, "heightOfViewDiffBank");
    std::weak_ptr<platform::View> weakRoot = view();
    // Every change of the row's height asks for a new layout, which is where the height is turned
    // into frames. The handler holds the root view weakly, so it does not keep the view alive.
    heightOfViewDiffBank->setChangeHandler([weakRoot](const platform::LayoutConstraint&) {
        if (const auto rootView = weakRoot.lock())
            rootView->setNeedsLayout();
    });
}

void ListOptionsView::loadErrorPanel(platform::View& root)
{
    viewOfGoBack = std::make_shared<platform::View>();
    viewOfGoBack->setBackgroundColor(platform::Color::white());
    viewOfGoBack->setHidden(true);
    lblErrorTitle = std::make_shared<platform::Label>();
    lblErrorTitle->setNumberOfLines(0);
    lblErrorTitle->setTextAlignment(platform::TextAlignment::center);
    lblErrorTitle->setTextColor(color::errorMsgDescription);
    btnGoBack = makeLinkButton("Go back");
    btnGoBack->addTarget(self(), &ListOptionsView::btnGoback, "btnGoback:");
    viewOfGoBack->addSubview(lblErrorTitle);
    viewOfGoBack->addSubview(btnGoBack);
    root.addSubview(viewOfGoBack);
}

void ListOptionsView::loadOverlay(platform::View& root)
{
    const auto overlay = std::make_shared<platform::View>();
    overlay->setBackgroundColor(color::mainViewBackground);
    // A reader finds only the list while it is up, as a sighted customer sees it.
    overlay->setAccessibilityHidesCovered(true);
    const auto close = makeLinkButton("Close");
    close->addTarget(self(), &ListOptionsView::btnCloseOtherIcon, "btnCloseOtherIcon:");
    // Escape closes only the list, as its Close does; the screen's back road comes with the next.
    overlay->setEscapeControl(close);
    const auto search = std::make_shared<platform::SearchBar>();
    search->setPlaceholder("Search");
    search->setDelegate(self());
    const auto table = std::make_shared<platform::TableView>();
    table->registerCell(ListCustomCell::reuseIdentifier, ListCustomCell::prototype);
    table->setDataSource(self());
    table->setDelegate(self());
    // The element type is spelled out because the three pointers are of different types and need a
    // common one.
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { close, search, table })
        overlay->addSubview(part);
    root.addSubview(overlay);
    viewOfOtherBank = overlay;
    closeOtherBanks_ = close;
    bankFilter = search;
    bankListTable = table;
}

void ListOptionsView::viewDidLoad()
{
    PaymentScreen::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    view()->setBackgroundColor(color::mainViewBackground);
    if (const auto overlay = viewOfOtherBank.lock())
        overlay->setHidden(true);
    storyBoard = Constants::getStoryboardInstance();
    cache = std::make_shared<LogoLoader::ImageCache>();
    if (const auto table = bankListTable.lock())
        table->setTableFooterView(std::make_shared<platform::View>());
    if (isEMI) {
        // Until the reply says how many banks there are, there is no different-bank row.
        heightOfViewDiffBank->setConstant(0);
        if (const auto row = viewOfDiffBank.lock())
            row->setHidden(true);
        // Shown before the request goes out; each outcome of the reply hides it again.
        platform::ActivityOverlay::show(*view());
        getEMIOPtions();
    } else {
        // These banks are already in the session reply, so no request and no overlay are needed.
        loadNetBankingLists();
    }
    defaultIcon = platform::Image::named("NetBIcon");
    // The loader takes the cache and the default icon as they are now, so both must be set before
    // it is made.
    logos_ = std::make_shared<LogoLoader>(cache, defaultIcon);
    setNavigationGradient();
}

// Popular banks fill the tiles and the others fill the table. The search object keeps the complete
// list of others, while otherBank holds just the rows now shown.
void ListOptionsView::loadNetBankingLists()
{
    const Json bankcodes = SessionReply::bankcodes(payment.get());
    const std::string category = BankList::category(isWallet, isDebitAtm);
    majorBank = BankList::popular(bankcodes, category);
    allOthers_ = BankSearch<BankList::Bank>(BankList::others(bankcodes, category), "bank_name");
    otherBank = allOthers_.all();
}

void ListOptionsView::viewWillAppear(bool animated)
{
    emiBankList = emiAllBankList;
    if (isEMI) {
        // Filters again by whatever text is still in the search bar, so the rows agree with it
        // when the customer comes back to the screen. Before a bank list has arrived, this leaves
        // the list unset.
        applySearch();
        reload(bankListTable);
    }
    PaymentScreen::viewWillAppear(animated);
}

void ListOptionsView::viewDidLayoutSubviews()
{
    const Rect content = layoutChrome();
    const double y = TileGrid::placeBadgeStrip(collectionBanner.lock().get(), content);
    const double rowHeight = heightOfViewDiffBank->constant();
    // A visible row takes its height and one more gap from the grid. With the content ending at
    // 600 and a row of 50, the grid ends at 550 less two gaps and the row runs from 550 less one
    // gap to 600 less one gap. At height 0 just the bottom gap is left.
    const double gridBottom = content.maxY() - gap - (rowHeight > 0 ? rowHeight + gap : 0);
    // The height is held at zero or more, for content too short to fit the strip and the row.
    const Rect gridArea(0, y, content.width(), std::max(0.0, gridBottom - y));
    viewOfCollections->setFrame(gridArea);
    if (const auto grid = collectionMenu.lock())
        grid->setFrame(viewOfCollections->bounds());
    // The panel takes the grid's area because the two are shown in turn, never together.
    viewOfGoBack->setFrame(gridArea);
    lblErrorTitle->setFrame(Rect(15, 20, gridArea.width() - 30, 60));
    btnGoBack->setFrame(Rect(15, 90, gridArea.width() - 30, 40));
    if (const auto row = viewOfDiffBank.lock()) {
        row->setFrame(Rect(0, gridArea.maxY() + gap, content.width(), rowHeight));
        if (const auto button = diffBankButton_.lock())
            button->setFrame(row->bounds());
    }
    layoutOverlay(Rect(0, content.minY(), content.width(), content.height()));
}

// Close button, search bar and table are stacked: in an area 500 high they start at 0, 44 and 88,
// and the table gets the remaining 412.
void ListOptionsView::layoutOverlay(Rect area)
{
    const auto overlay = viewOfOtherBank.lock();
    if (!overlay)
        return;
    overlay->setFrame(area);
    if (const auto close = closeOtherBanks_.lock())
        close->setFrame(Rect(area.width() - 80, 0, 80, searchBarHeight));
    if (const auto search = bankFilter.lock())
        search->setFrame(Rect(0, searchBarHeight, area.width(), searchBarHeight));
    if (const auto table = bankListTable.lock())
        table->setFrame(Rect(0, 2 * searchBarHeight, area.width(), std::max(0.0, area.height() - 2 * searchBarHeight)));
}

void ListOptionsView::getEMIOPtions()
{
    const bool testMode = payment && Constants::isTestMode(payment->mode);
    const FormParameters form {
        { "access_key", payment ? payment->access_token : std::nullopt },
        { "amount", payment ? payment->amount : std::nullopt },
    };
    // The callback holds the screen by a shared pointer, so it still exists when the reply comes,
    // even if the customer has left it.
    GatewayPost::send(testMode ? Constants::getEMIOptions_TEST() : Constants::getEMIOptions(), form,
        [self = self()](const platform::HttpResponse& response) { self->handle(EMIOptionsReply::read(response)); });
}

void ListOptionsView::handle(const EMIOptionsReply& reply)
{
    using Outcome = EMIOptionsReply::Outcome;
    switch (reply.outcome) {
    // The grid, the error panel and the lists stay as they were.
    case Outcome::quiet:
        platform::ActivityOverlay::hide(*view());
        return;
    // Returns without the refresh, so the different-bank row stays hidden as it was on load. The
    // toast falls back to a generic text, while the panel's title shows just what the gateway
    // sent.
    case Outcome::refused:
        platform::ActivityOverlay::hide(*view());
        platform::Toast::show(*view(), reply.message.value_or(stringConstants::localErrorMessage), messageToastSeconds,
            platform::ToastPosition::center);
        lblErrorTitle->setText(reply.message.value_or(""));
        viewOfCollections->setHidden(true);
        viewOfGoBack->setHidden(false);
        return;
    case Outcome::listed:
        showBanks(reply.banks);
        break;
    // Without a message no panel is shown, but the refresh below still removes the overlay.
    case Outcome::unlisted:
        if (reply.message)
            showMessage(*reply.message);
        break;
    }
    refresh();
}

void ListOptionsView::showBanks(std::vector<Json> banks)
{
    // The search object must take its copy first, because the next line moves the banks away. Both
    // must be set before the search is applied, as it reads them.
    emiSearch_ = BankSearch<Json>(banks, "display_name");
    emiAllBankList = std::move(banks);
    applySearch();
    lblErrorTitle->setText("");
    // Undoes what an error message may have set, so grid and panel swap back together.
    viewOfCollections->setHidden(false);
    viewOfGoBack->setHidden(true);
}

void ListOptionsView::showMessage(const std::string& message)
{
    lblErrorTitle->setText(message);
    viewOfCollections->setHidden(true);
    viewOfGoBack->setHidden(false);
    platform::Toast::show(*view(), message, messageToastSeconds, platform::ToastPosition::center);
}

void ListOptionsView::refresh()
{
    platform::ActivityOverlay::hide(*view());
    if (const auto grid = collectionMenu.lock())
        grid->reloadData();
    reload(bankListTable);
    // The row appears from three banks on: two banks leave it hidden at height 0. Height and
    // visibility are set together because the layout goes by the height alone.
    const bool manyBanks = emiAllBankList && emiAllBankList->size() > 2;
    heightOfViewDiffBank->setConstant(manyBanks ? diffBankRowHeight : 0);
    if (const auto row = viewOfDiffBank.lock())
        row->setHidden(!manyBanks);
}

// Derives the shown rows from the whole list and the text in the search bar. As long as no list
// has arrived the rows stay unset, which the table counts as none.
void ListOptionsView::applySearch()
{
    if (emiAllBankList)
        emiBankList = emiSearch_.matching(searchText());
    else
        emiBankList.reset();
}

std::string ListOptionsView::searchText() const
{
    const auto search = bankFilter.lock();
    // A missing search bar reads as empty text, which the search answers with the whole list.
    return search ? search->text() : std::string();
}

void ListOptionsView::reload(const std::weak_ptr<platform::TableView>& table)
{
    if (const auto shown = table.lock())
        shown->reloadData();
}

// The back controls, the error panel's "Go back" among them, all end in backButtonAction, so a
// change to how the screen is left belongs there.
void ListOptionsView::btnBackNav(const void*) { backButtonAction(); }

void ListOptionsView::tarnBack(platform::Button*) { backButtonAction(); }

void ListOptionsView::btnGoback(const void*) { backButtonAction(); }

// Hides the list without removing it, so its views and the text typed remain for the next opening.
// The sender is unused, which lets the row selection call this with null.
void ListOptionsView::btnCloseOtherIcon(const void*)
{
    view()->endEditing(true);
    if (const auto overlay = viewOfOtherBank.lock())
        overlay->setHidden(true);
}

void ListOptionsView::btnDiffrentBank(const void*)
{
    const auto overlay = viewOfOtherBank.lock();
    if (!overlay)
        return;
    overlay->setHidden(false);
    // Raised each time it opens, so that no view added to the root since then covers it.
    view()->bringSubviewToFront(overlay.get());
}

// EMI tiles come from the whole list and not from the searched one, so typing never changes the
// grid. The limit on tiles must match the one in numberOfItemsInSection.
const Json* ListOptionsView::tileBank(int item) const
{
    if (isEMI)
        return item < maximumEMITiles ? at(emiAllBankList, item) : nullptr;
    const auto* bank = at(majorBank, item);
    return bank ? &bank->second : nullptr;
}

// The row counts within the searched list, so the table has to be reloaded whenever that list
// changes; otherwise a tap could pick a different bank from the one displayed.
const Json* ListOptionsView::rowBank(int row) const
{
    if (isEMI)
        return at(emiBankList, row);
    const auto* bank = at(otherBank, row);
    return bank ? &bank->second : nullptr;
}

int ListOptionsView::numberOfItemsInSection(platform::CollectionView& asking, int section)
{
    if (badges_->isStrip(asking))
        return badges_->numberOfItemsInSection(asking, section);
    // Banks beyond the tile limit are reached through the table alone.
    if (isEMI)
        return emiAllBankList ? std::min(maximumEMITiles, static_cast<int>(emiAllBankList->size())) : 0;
    return majorBank ? static_cast<int>(majorBank->size()) : 0;
}

std::shared_ptr<platform::CollectionViewCell> ListOptionsView::cellForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    if (badges_->isStrip(asking))
        return badges_->cellForItemAt(asking, path);
    auto cell = asking.dequeueReusableCell(CollectionBanner::reuseIdentifier, path);
    const auto tile = std::dynamic_pointer_cast<CollectionBanner>(cell);
    if (!tile)
        return cell;
    const Json* bank = tileBank(path.row);
    // A tile without a bank still goes through the steps below with a missing entry, so a reused
    // cell does not keep the title of its previous bank.
    const Json entry = bank ? *bank : Json::missing();
    // EMI entries name their logo and title "bank_logo" and "display_name"; session entries use
    // "image" and "bank_name".
    if (const auto image = tile->imgView.lock())
        logos_->show(image, BankLogo::baseAddress(payment.get()), entry[isEMI ? "bank_logo" : "image"].string());
    if (const auto title = tile->lblTitle.lock())
        title->setText(bank ? std::optional(entry[isEMI ? "display_name" : "bank_name"].string()) : std::nullopt);
    return cell;
}

std::optional<platform::Size> ListOptionsView::sizeForItemAt(
    platform::CollectionView& asking, const platform::IndexPath& path)
{
    if (badges_->isStrip(asking))
        return badges_->sizeForItemAt(asking, path);
    return TileGrid::tileSize();
}

void ListOptionsView::didSelectItemAt(platform::CollectionView& asking, const platform::IndexPath& path)
{
    asking.deselectItem(path);
    const auto grid = collectionMenu.lock();
    // A tap on the badge strip also arrives here and goes no further than the deselection.
    if (grid.get() != &asking)
        return;
    if (const Json* bank = tileBank(path.row))
        choose(*bank);
}

int ListOptionsView::numberOfRowsInSection(platform::TableView&, int)
{
    if (isEMI)
        return emiBankList ? static_cast<int>(emiBankList->size()) : 0;
    return otherBank ? static_cast<int>(otherBank->size()) : 0;
}

std::shared_ptr<platform::TableViewCell> ListOptionsView::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    auto cell = table.dequeueReusableCell(ListCustomCell::reuseIdentifier, path);
    const auto row = std::dynamic_pointer_cast<ListCustomCell>(cell);
    if (!row)
        return cell;
    const Json* bank = rowBank(path.row);
    // Set even when there is no bank, because a reused cell would otherwise keep its old title.
    if (const auto title = row->optionTitle.lock())
        title->setText(bank ? std::optional((*bank)[isEMI ? "display_name" : "bank_name"].string()) : std::nullopt);
    return cell;
}

void ListOptionsView::didSelectRowAt(platform::TableView& table, const platform::IndexPath& path)
{
    view()->endEditing(true);
    const Json* bank = rowBank(path.row);
    // A choice needs both a cell for the row and a bank behind it; the keyboard is put away in
    // either case.
    if (!table.cellForRow(path) || !bank)
        return;
    choose(*bank);
    // In EMI mode the list closes after the choice, so the grid is what the customer finds on
    // coming back. For net banking it stays open.
    if (isEMI)
        btnCloseOtherIcon(nullptr);
}

void ListOptionsView::choose(const Json& bank)
{
    // The plan screen needs the whole entry, while the bank page is told only the bank's id.
    if (isEMI)
        openPlans(bank);
    else
        BankPageHandOff::open(
            *this, handOff, payment, paymentCallback, BankPageHandOff::netBankingOption, bank["bank_id"].string());
}

void ListOptionsView::openPlans(const Json& emiBank)
{
    const auto screen = storyBoard ? storyBoard->instantiateViewController("EMIPlanViewController") : nullptr;
    // The screen is reached through its inputs class, so this code need not know the screen's own
    // class. The first pointer is kept because the push takes the screen itself.
    const auto plans = std::dynamic_pointer_cast<EMIPlanInputs>(screen);
    if (!plans || !handOff.isReady(*this))
        return;
    // False stands for "not debit", which marks the payment as a credit card one. All inputs are
    // set before the push.
    plans->takeCardHandOff(payment, paymentCallback, payableAmount, paymentMode, false);
    plans->emiBankObj = emiBank;
    handOff.push(*this, screen);
}

void ListOptionsView::searchBarTextDidChange(platform::SearchBar&, const std::string&)
{
    if (isEMI)
        applySearch();
    else
        otherBank = allOthers_.matching(searchText());
    reload(bankListTable);
}

// The rows already follow each change of the text, so the search button has only the keyboard to
// put away.
void ListOptionsView::searchBarSearchButtonClicked(platform::SearchBar& bar) { bar.resignFirstResponder(); }

} // namespace tarnwick
