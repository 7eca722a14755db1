#pragma once

#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/modes/BankList.h"
#include "checkout/modes/BankSearch.h"
#include "checkout/modes/LogoLoader.h"
#include "checkout/modes/PaymentScreen.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

class EMIOptionsReply;
class viewOfShadow;

namespace platform {
    class CollectionView;
    class LayoutConstraint;
    class SearchBar;
    class TableView;
}

// The bank list of net banking and of EMI. Net banking: the session's popular banks as tiles with logos,
// and the other banks in a searchable list in an overlay; a tapped bank goes to the bank page. EMI: the
// banks that offer instalments on this payment, fetched from the gateway when the screen loads; the first
// five as tiles, all of them in the searchable list; a tapped bank opens its plans.
class ListOptionsView : public PaymentScreen,
                        public platform::CollectionViewDataSource,
                        public platform::CollectionViewDelegate,
                        public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public platform::SearchBarDelegate {
public:
    static constexpr int maximumEMITiles = 5;
    static constexpr double diffBankRowHeight = 44;

    void loadView() override;
    void viewDidLoad() override;
    // Restores the whole EMI list (narrowed again by the search text on show), then paints the chrome.
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Posts the EMI options request; the reply fills the EMI lists or shows the gateway's message.
    void getEMIOPtions();

    // The back paths and the error panel's button return to the mode chooser.
    void btnBackNav(const void* sender) override;
    void tarnBack(platform::Button* sender) override;
    virtual void btnGoback(const void* sender);
    // The overlay of other banks: closing ends editing first; opening brings it above everything.
    virtual void btnCloseOtherIcon(const void* sender);
    virtual void btnDiffrentBank(const void* sender);

    int numberOfItemsInSection(platform::CollectionView& asking, int section) override;
    std::shared_ptr<platform::CollectionViewCell> cellForItemAt(
        platform::CollectionView& asking, const platform::IndexPath& path) override;
    std::optional<platform::Size> sizeForItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;
    void didSelectItemAt(platform::CollectionView& asking, const platform::IndexPath& path) override;
    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    // Every change filters the whole list again, so deleting characters widens it.
    void searchBarTextDidChange(platform::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(platform::SearchBar& bar) override;

    bool isNetBanking = false;
    bool isWallet = false;
    bool isDebitAtm = false;
    bool isEMI = false;
    std::optional<BankList::Banks> majorBank;
    // The other banks on show in the list.
    std::optional<BankList::Banks> otherBank;
    // The EMI banks on show in the list, and all of them (the tiles show the first of these).
    std::optional<std::vector<platform::Json>> emiBankList;
    std::optional<std::vector<platform::Json>> emiAllBankList;
    std::shared_ptr<LogoLoader::ImageCache> cache;
    std::optional<platform::Image> defaultIcon;
    std::shared_ptr<platform::Storyboard> storyBoard;

    std::weak_ptr<platform::SearchBar> bankFilter;
    std::weak_ptr<platform::TableView> bankListTable;
    std::weak_ptr<platform::CollectionView> collectionBanner;
    std::weak_ptr<platform::CollectionView> collectionMenu;
    std::weak_ptr<platform::View> viewOfOtherBank;
    std::weak_ptr<viewOfShadow> viewOfDiffBank;
    std::shared_ptr<platform::LayoutConstraint> heightOfViewDiffBank;
    std::shared_ptr<viewOfShadow> viewOfCollections;
    std::shared_ptr<platform::View> viewOfGoBack;
    std::shared_ptr<platform::Label> lblErrorTitle;
    std::shared_ptr<platform::Button> btnGoBack;

private:
    std::shared_ptr<ListOptionsView> self();
    void loadGrid(platform::View& root);
    void loadDiffBankRow(platform::View& root);
    void loadErrorPanel(platform::View& root);
    void loadOverlay(platform::View& root);
    void layoutOverlay(platform::Rect area);
    void loadNetBankingLists();

    void handle(const EMIOptionsReply& reply);
    void showBanks(std::vector<platform::Json> banks);
    void showMessage(const std::string& message);
    void refresh();
    void applySearch();
    std::string searchText() const;
    static void reload(const std::weak_ptr<platform::TableView>& table);

    const platform::Json* tileBank(int item) const;
    const platform::Json* rowBank(int row) const;
    void choose(const platform::Json& bank);
    void openPlans(const platform::Json& emiBank);

    // The other banks of the category, as the screen loaded, and the EMI banks as the reply listed them.
    BankSearch<BankList::Bank> allOthers_;
    BankSearch<platform::Json> emiSearch_;
    std::shared_ptr<SecurityBadgeStrip> badges_;
    std::shared_ptr<LogoLoader> logos_;
    std::weak_ptr<platform::Button> diffBankButton_;
    std::weak_ptr<platform::Button> closeOtherBanks_;
};

} // namespace tarnwick
