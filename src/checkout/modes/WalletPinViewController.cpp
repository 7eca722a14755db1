/*
 * Shows a search bar above an issuer table and turns a tap on a row into a bank page request.
 * loadView creates the two views with this screen as their delegate; viewDidLoad then fills
 * issuers_ and copies the full set to otherBank, which the table callbacks read through bankAt.
 * Typing replaces otherBank with the matches and reloads the table, while issuers_ stays complete.
 * The mode flags and payment must be set before viewDidLoad, which chooses the issuers from them.
 */
#include "checkout/modes/WalletPinViewController.h"

#include "checkout/host/color.h"
#include "checkout/kit/ListCustomCell.h"
#include "checkout/modes/BankLogo.h"
#include "checkout/modes/BankPageHandOff.h"
#include "checkout/modes/SessionReply.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

namespace tarnwick {

using platform::Rect;

namespace {
    constexpr double searchBarHeight = 44;
}

std::shared_ptr<WalletPinViewController> WalletPinViewController::self()
{
    // shared_from_this needs a shared_ptr that already owns the screen, so this can't be called
    // from a constructor.
    return std::static_pointer_cast<WalletPinViewController>(shared_from_this());
}

void WalletPinViewController::loadView()
{
    PaymentScreen::loadView();
    loadChrome();
    auto& root = *view();
    const auto search = std::make_shared<platform::SearchBar>();
    search->setPlaceholder("Search");
    search->setDelegate(self());
    root.addSubview(search);
    bankFilter = search;
    const auto table = std::make_shared<platform::TableView>();
    table->registerCell(ListCustomCell::reuseIdentifier, ListCustomCell::prototype);
    table->setRowHeight(56);
    table->setDataSource(self());
    table->setDelegate(self());
    root.addSubview(table);
    bankListTable = table;
}

void WalletPinViewController::viewDidLoad()
{
    PaymentScreen::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    view()->setBackgroundColor(color::mainViewBackground);
    cache = std::make_shared<LogoLoader::ImageCache>();
    if (const auto table = bankListTable.lock())
        table->setTableFooterView(std::make_shared<platform::View>());
    issuers_ = BankSearch<BankList::Bank>(
        BankList::issuers(SessionReply::bankcodes(payment.get()), BankList::category(isWallet, isDebitAtm)), "bank_name");
    otherBank = issuers_.all();
    defaultIcon = platform::Image::named("NetBIcon");
    // The loader takes the cache and the fallback icon, so both are set first. cellForRowAt uses
    // logos_ without a check, relying on otherBank being empty until this method runs.
    logos_ = std::make_shared<LogoLoader>(cache, defaultIcon);
    setNavigationGradient();
}

void WalletPinViewController::viewDidLayoutSubviews()
{
    const Rect content = layoutChrome();
    const auto search = bankFilter.lock();
    if (search)
        search->setFrame(Rect(0, content.minY(), content.width(), searchBarHeight));
    // With content from y 100 to 800, the search bar ends at 144 and the table gets the remaining
    // 656. The clamp below keeps the height from going negative in a very short area.
    const double top = search ? search->frame().maxY() : content.minY();
    if (const auto table = bankListTable.lock())
        table->setFrame(Rect(0, top, content.width(), std::max(0.0, content.maxY() - top)));
}

void WalletPinViewController::btnBackNav(const void*) { backButtonAction(); }

void WalletPinViewController::tarnBack(platform::Button*) { backButtonAction(); }

// Returns null for a row outside the filtered list. The pointer refers into otherBank, so it must
// not be kept across a search, which replaces that list.
const BankList::Bank* WalletPinViewController::bankAt(int row) const
{
    if (!otherBank || row < 0 || row >= static_cast<int>(otherBank->size()))
        return nullptr;
    return &(*otherBank)[static_cast<std::size_t>(row)];
}

int WalletPinViewController::numberOfRowsInSection(platform::TableView&, int)
{
    return otherBank ? static_cast<int>(otherBank->size()) : 0;
}

std::shared_ptr<platform::TableViewCell> WalletPinViewController::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    auto cell = table.dequeueReusableCell(ListCustomCell::reuseIdentifier, path);
    const auto row = std::dynamic_pointer_cast<ListCustomCell>(cell);
    const BankList::Bank* bank = bankAt(path.row);
    if (!row || !bank)
        return cell;
    if (const auto icon = row->optionIcon.lock())
        logos_->show(icon, BankLogo::baseAddress(payment.get()), bank->second["image"].string());
    if (const auto title = row->optionTitle.lock())
        title->setText(bank->second["bank_name"].string());
    return cell;
}

void WalletPinViewController::didSelectRowAt(platform::TableView& table, const platform::IndexPath& path)
{
    view()->endEditing(true);
    const BankList::Bank* bank = bankAt(path.row);
    if (!table.cellForRow(path) || !bank)
        return;
    // The wallet flag is tested first and wins if both flags are set; with neither set, the net
    // banking option stays.
    std::string option = BankPageHandOff::netBankingOption;
    if (isWallet)
        option = BankPageHandOff::cashCardOption;
    else if (isDebitAtm)
        option = BankPageHandOff::debitAtmOption;
    BankPageHandOff::open(*this, handOff, payment, paymentCallback, option, bank->second["bank_id"].string());
}

void WalletPinViewController::searchBarTextDidChange(platform::SearchBar&, const std::string&)
{
    const auto search = bankFilter.lock();
    otherBank = issuers_.matching(search ? search->text() : std::string());
    if (const auto table = bankListTable.lock())
        table->reloadData();
}

void WalletPinViewController::searchBarSearchButtonClicked(platform::SearchBar& bar) { bar.resignFirstResponder(); }

} // namespace tarnwick
