#pragma once

#include "checkout/modes/BankList.h"
#include "checkout/modes/BankSearch.h"
#include "checkout/modes/LogoLoader.h"
#include "checkout/modes/PaymentScreen.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <optional>

namespace tarnwick {

namespace platform {
    class SearchBar;
    class TableView;
}

// The issuer list of wallets and cash cards, and of debit cards with ATM PIN: the session's issuers of that
// category, the popular ones first, with their logos and a search by name. The issuer the customer taps
// goes to the bank page, whose pages take it from there; this screen collects no PIN or card data.
class WalletPinViewController : public PaymentScreen,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public platform::SearchBarDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Both back paths return to the mode chooser.
    void btnBackNav(const void* sender) override;
    void tarnBack(platform::Button* sender) override;

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    // Every change filters the whole issuer list again, so deleting characters widens it.
    void searchBarTextDidChange(platform::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(platform::SearchBar& bar) override;

    bool isWallet = false;
    bool isDebitAtm = false;
    // The issuers on show.
    std::optional<BankList::Banks> otherBank;
    std::shared_ptr<LogoLoader::ImageCache> cache;
    std::optional<platform::Image> defaultIcon;

    std::weak_ptr<platform::SearchBar> bankFilter;
    std::weak_ptr<platform::TableView> bankListTable;

private:
    std::shared_ptr<WalletPinViewController> self();
    const BankList::Bank* bankAt(int row) const;

    // Every issuer of the category, in list order, as the screen loaded.
    BankSearch<BankList::Bank> issuers_;
    std::shared_ptr<LogoLoader> logos_;
};

} // namespace tarnwick
