/*
 * Feeds two drop-down lists, months and years, and carries the chosen entry into the matching text
 * field. SetMonthAndYearArray fills the entries and connects the tables, so it has to run before a
 * list is opened. One object serves both tables: each callback asks isMonthList which one is
 * calling and takes the entries, field, error line and opener of that side. Opening one list
 * closes the other, and a choice closes its own.
 */
#include "checkout/card/CardExpiryLists.h"

#include "checkout/host/Constants.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace tarnwick {

namespace {
    const std::vector<std::string> monthNames { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
        "Nov", "Dec" };
    // The default expiry lies this many years past the last year of the list.
    constexpr int defaultExpiryYearsAfterList = 50;

    // A list being shown is raised above its siblings, or the parts below its field could cover
    // it. A table that is gone is passed over.
    void setHidden(const std::weak_ptr<platform::TableView>& table, bool hidden)
    {
        if (const auto list = table.lock()) {
            list->setHidden(hidden);
            if (!hidden && list->superview())
                list->superview()->bringSubviewToFront(list.get());
        }
    }

    std::shared_ptr<platform::TableViewCell> plainCell() { return std::make_shared<platform::TableViewCell>(); }
} // namespace

// Only stores the outlets: the tables are connected later because shared_from_this cannot be used
// in a constructor.
CardExpiryLists::CardExpiryLists(Outlets outlets)
    : outlets_(std::move(outlets))
{
}

// The object must already be owned by a shared pointer. May be called again: the years are cleared
// first, so none appears twice. From 2030 the list runs from "2030" on, with yearsAfterCurrent + 1
// entries.
void CardExpiryLists::SetMonthAndYearArray(int currentYear)
{
    arrayOFMonths = monthNames;
    arrayOfYear.clear();
    for (int year = currentYear; year <= currentYear + yearsAfterCurrent; ++year)
        arrayOfYear.push_back(std::to_string(year));
    // Changes a value shared through Constants, so code that reads it gets this expiry only after
    // this call.
    Constants::DefaultCardExpiry
        = "01/" + std::to_string(currentYear + yearsAfterCurrent + defaultExpiryYearsAfterList);
    for (const auto& [table, identifier] : { std::pair { outlets_.tblMonthList, monthIdentifier },
             std::pair { outlets_.tblYear, yearIdentifier } }) {
        const auto list = table.lock();
        if (!list)
            continue;
        list->registerCell(identifier, plainCell);
        list->setRowHeight(rowHeight);
        list->setDataSource(std::static_pointer_cast<TableViewDataSource>(shared_from_this()));
        list->setDelegate(std::static_pointer_cast<TableViewDelegate>(shared_from_this()));
        list->reloadData();
    }
}

// Takes the bare name: "Jan" gives "01", "Sep" (index 8) "09" and "Oct" (index 9) "10". Anything
// else gives "0", including the field's own text "Jan (1)", so the suffix has to be cut off first.
std::string CardExpiryLists::returnMonthNumber(const std::string& month)
{
    for (std::size_t i = 0; i < monthNames.size(); ++i) {
        if (monthNames[i] == month)
            return (i < 9 ? "0" : "") + std::to_string(i + 1);
    }
    return "0";
}

// Row 0 reads "Jan (1)". A row outside the list, or a call before the months are filled, throws
// from at().
std::string CardExpiryLists::monthText(int row) const
{
    return arrayOFMonths.at(static_cast<std::size_t>(row)) + " (" + std::to_string(row + 1) + ")";
}

void CardExpiryLists::showMonths() { show(outlets_.tblMonthList, outlets_.monthListButton, outlets_.tblYear); }

void CardExpiryLists::showYears() { show(outlets_.tblYear, outlets_.yearListButton, outlets_.tblMonthList); }

void CardExpiryLists::show(const std::weak_ptr<platform::TableView>& shown, const std::weak_ptr<platform::View>& opener,
    const std::weak_ptr<platform::TableView>& closed)
{
    const auto button = opener.lock();
    // Focus moves into the list only when the opener had it; after a tap with the pointer it stays
    // where it was.
    const bool fromKeyboard = button && button->hasKeyboardFocus();
    setHidden(shown, false);
    setHidden(closed, true);
    const auto table = shown.lock();
    if (!fromKeyboard || !table)
        return;
    // On the entry the field holds, or else the first, in sight wherever the list was last scrolled to.
    const auto path = platform::IndexPath::forRow(chosenRow(*table), 0);
    // The list may have just been shown, so its rows are laid out before their frames are asked
    // for. Scrolling comes before cellForRow, as a row out of sight may have no cell to take the
    // focus.
    table->layoutIfNeeded();
    if (const auto row = table->rectForRow(path))
        table->scrollRectToVisible(*row);
    if (const auto row = table->cellForRow(path))
        row->takeKeyboardFocus();
}

// Compares the field's text with each entry as the list shows it, so "Mar (3)" gives row 2. An
// empty field, or a text not in the list, gives 0.
int CardExpiryLists::chosenRow(platform::TableView& table) const
{
    const bool months = isMonthList(table);
    const auto field = months ? outlets_.expiryDateTextField.lock() : outlets_.txtYEar.lock();
    const int rows = static_cast<int>(months ? arrayOFMonths.size() : arrayOfYear.size());
    for (int row = 0; field && row < rows; ++row) {
        if (field->text() == rowText(months, row))
            return row;
    }
    return 0;
}

std::string CardExpiryLists::rowText(bool months, int row) const
{
    return months ? monthText(row) : arrayOfYear.at(static_cast<std::size_t>(row));
}

void CardExpiryLists::hideBoth()
{
    setHidden(outlets_.tblMonthList, true);
    setHidden(outlets_.tblYear, true);
}

// Compares by identity; any other table is taken for the year list.
bool CardExpiryLists::isMonthList(const platform::TableView& table) const
{
    return outlets_.tblMonthList.lock().get() == &table;
}

int CardExpiryLists::numberOfRowsInSection(platform::TableView& table, int)
{
    return static_cast<int>(isMonthList(table) ? arrayOFMonths.size() : arrayOfYear.size());
}

std::shared_ptr<platform::TableViewCell> CardExpiryLists::cellForRowAt(
    platform::TableView& table, const platform::IndexPath& path)
{
    const bool months = isMonthList(table);
    auto cell = table.dequeueReusableCell(months ? monthIdentifier : yearIdentifier, path);
    if (!cell)
        return cell;
    cell->setSelectionStyle(platform::CellSelectionStyle::none);
    cell->textLabel().setText(rowText(months, path.row));
    return cell;
}

std::optional<double> CardExpiryLists::heightForRowAt(platform::TableView&, const platform::IndexPath&)
{
    // The same height as set on the tables, and the one CardEntryScene multiplies to size the
    // lists.
    return rowHeight;
}

void CardExpiryLists::didSelectRowAt(platform::TableView& table, const platform::IndexPath& path)
{
    const auto cell = table.cellForRow(path);
    if (!cell)
        return;
    // Read while the list is still on show, since hiding it below may take the focus from the
    // cell.
    const bool fromKeyboard = cell->hasKeyboardFocus();
    const bool months = isMonthList(table);
    const std::string chosen = rowText(months, path.row);
    if (const auto field = months ? outlets_.expiryDateTextField.lock() : outlets_.txtYEar.lock())
        field->setText(chosen);
    setHidden(months ? outlets_.tblMonthList : outlets_.tblYear, true);
    if (const auto error = months ? outlets_.expiryDateErrorLabel.lock() : outlets_.lblYearError.lock())
        error->setHidden(true);
    const auto opener = (months ? outlets_.monthListButton : outlets_.yearListButton).lock();
    if (!opener)
        return;
    // The control over the field is what a screen reader meets: it tells the entry the field now holds.
    opener->setAccessibilityValue(chosen);
    // Hands the focus back to the control that opened the list, so a keyboard user is not left in
    // a hidden one.
    if (fromKeyboard)
        opener->takeKeyboardFocus();
}

} // namespace tarnwick
