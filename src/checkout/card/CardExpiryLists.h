#pragma once

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

namespace platform {
    class Label;
    class TableView;
    class TextField;
    class View;
}

// The expiry month and year drop-downs of card entry: data source and delegate of both lists. A month
// row reads "Mar (3)"; choosing a row writes its text into the list's field, closes the list and hides
// the field's error line.
class CardExpiryLists : public platform::TableViewDataSource,
                        public platform::TableViewDelegate,
                        public std::enable_shared_from_this<CardExpiryLists> {
public:
    static inline const std::string monthIdentifier = "MonthCell";
    static inline const std::string yearIdentifier = "YearCell";
    static constexpr double rowHeight = 40;
    static constexpr int yearsAfterCurrent = 20;

    struct Outlets {
        std::weak_ptr<platform::TableView> tblMonthList;
        std::weak_ptr<platform::TableView> tblYear;
        std::weak_ptr<platform::TextField> expiryDateTextField;
        std::weak_ptr<platform::TextField> txtYEar;
        std::weak_ptr<platform::Label> expiryDateErrorLabel;
        std::weak_ptr<platform::Label> lblYearError;
        // The controls that open the lists: the keyboard goes from one into its list and back.
        std::weak_ptr<platform::View> monthListButton;
        std::weak_ptr<platform::View> yearListButton;
    };

    explicit CardExpiryLists(Outlets outlets);

    // The twelve months and the 21 years from `currentYear` (a Gregorian year, as the gateway reads
    // them); the default expiry of a card without CVV becomes January, 70 years on. Registers the rows'
    // cells and becomes both lists' data source and delegate.
    void SetMonthAndYearArray(int currentYear);

    // "01" for "Jan" to "12" for "Dec" (exact match); "0" for any other text.
    static std::string returnMonthNumber(const std::string& month);
    // The row text of month `row` (0 for January): "Jan (1)".
    std::string monthText(int row) const;

    // Opening one list closes the other. Opened from the keyboard, a list takes it at the row of the
    // entry its field holds, or else at its first row.
    void showMonths();
    void showYears();
    void hideBoth();

    int numberOfRowsInSection(platform::TableView& table, int section) override;
    std::shared_ptr<platform::TableViewCell> cellForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    std::optional<double> heightForRowAt(platform::TableView& table, const platform::IndexPath& path) override;
    void didSelectRowAt(platform::TableView& table, const platform::IndexPath& path) override;

    std::vector<std::string> arrayOFMonths;
    std::vector<std::string> arrayOfYear;

private:
    bool isMonthList(const platform::TableView& table) const;
    std::string rowText(bool months, int row) const;
    // The row of the entry the list's field holds; the first when it holds none.
    int chosenRow(platform::TableView& table) const;
    void show(const std::weak_ptr<platform::TableView>& shown, const std::weak_ptr<platform::View>& opener,
        const std::weak_ptr<platform::TableView>& closed);

    Outlets outlets_;
};

} // namespace tarnwick
