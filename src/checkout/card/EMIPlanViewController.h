#pragma once

#include "checkout/modes/EMIPlanInputs.h"
#include "checkout/modes/PaymentScreen.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

namespace platform {
    class Storyboard;
    class TableView;
}

// The EMI step between the bank list and card entry: the chosen bank's instalment plans with what each
// costs in total; the customer marks one, and Next opens card entry as a credit-card payment carrying
// the plan (with the bank's code) as compact JSON.
class EMIPlanViewController : public PaymentScreen,
                              public EMIPlanInputs,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The chrome, with the solid Next button and the change-bank link in the checkout's colours. The bar
    // holds only Cancel, on no colour of its own under a gradient as tall as the amount panel.
    void createGradientLayer() override;
    // Next ("btnnext:"): card entry with the marked plan, or the toast "Please select EMI Plan".
    virtual void btnnext(const void* sender);
    // Back to the bank list: "Change bank" at once, the back control with animation.
    virtual void btnChangeBank(const void* sender);
    void btnBackNav(const void* sender) override;
    // The compact JSON text of a list or an object; nothing for any other value.
    static std::optional<std::string> notPrettyString(const platform::Json& value);

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& table, const platform::IndexPath& path) override;

    std::optional<std::vector<platform::Json>> emiPlans;
    std::shared_ptr<platform::Storyboard> storyBoard;
    // The marked plan's row; -1 while none is marked.
    int selectedIndex = -1;

    std::weak_ptr<platform::Label> lblBank;
    std::weak_ptr<platform::Button> btnChangeBankButton;
    std::weak_ptr<platform::TableView> tblPlan;
    std::weak_ptr<platform::Label> lblTotalPayable;
    // Next stands beside the bar, on its own colour.
    std::weak_ptr<platform::Button> btnNext;
    // The bar under this screen's name.
    std::weak_ptr<platform::View>& viewOfCancel = viewOfBtnCancel;

private:
    std::shared_ptr<EMIPlanViewController> self();
    // "4 months EMI @13.00%", the instalment as sent, and instalment times tenure in two decimals.
    static std::string planTitle(const platform::Json& plan);
    static std::string totalCost(const platform::Json& plan);
    // The marked plan with the bank's code, as card entry sends it; nothing when the entry is no object.
    std::optional<platform::Json> planDictionary() const;
};

} // namespace tarnwick
