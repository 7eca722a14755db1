/*
 * Builds a table row from three stacked views, a selection background, a content view and a
 * separator, and turns taps on the row into taps on its table. Changes of selection or style end
 * in showSelection; changes of insets, margins or separator end in layoutSubviews, which works out
 * the frames from the cell's bounds. Touch and accessibility activation share one path, which
 * looks up the enclosing table at each call instead of storing it.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/AccessibleView.h"
#include "platform/ui/TableView.h"

#include <utility>

namespace tarnwick::platform {

namespace {
    constexpr Color selectedGray = Color::gray(0.85);
}

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier))
    , selectedBackground_(std::make_shared<View>())
    , contentView_(std::make_shared<View>())
    , separator_(std::make_shared<View>())
{
    setBackgroundColor(Color::white());
    selectedBackground_->setBackgroundColor(selectedGray);
    selectedBackground_->setHidden(true);
    separator_->setHidden(true);
    // The order of adding stacks the views: the selection background lies under the content, the
    // separator over it.
    addSubview(selectedBackground_);
    addSubview(contentView_);
    addSubview(separator_);
}

Label& TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView_->addSubview(textLabel_);
        // The new label has no frame yet, so it gets one here.
        layoutSubviews();
    }
    return *textLabel_;
}

void TableViewCell::setSelected(bool selected, bool)
{
    // Assistive technology hears only of real changes, though the background is refreshed on each
    // call.
    const bool changed = std::exchange(selected_, selected) != selected;
    showSelection();
    if (changed)
        AccessibleView::selectedChanged(*this);
}

void TableViewCell::setSelectionStyle(CellSelectionStyle style)
{
    selectionStyle_ = style;
    showSelection();
}

void TableViewCell::setSeparatorInset(EdgeInsets insets)
{
    separatorInset_ = insets;
    layoutSubviews();
}

void TableViewCell::setLayoutMargins(EdgeInsets margins)
{
    layoutMargins_ = margins;
    layoutSubviews();
}

void TableViewCell::showSelection()
{
    selectedBackground_->setHidden(!selected_ || selectionStyle_ == CellSelectionStyle::none);
}

void TableViewCell::showSeparator(bool shown, Color color)
{
    separator_->setHidden(!shown);
    separator_->setBackgroundColor(color);
    layoutSubviews();
}

void TableViewCell::layoutSubviews()
{
    const Rect b = bounds();
    selectedBackground_->setFrame(b);
    contentView_->setFrame(b);
    // In a cell 320 wide and 44 high with insets of 15 left and 0 right, the line lies at x 15, y
    // 43 and is 305 wide. Insets wider than the cell give a width of 0, not a negative one.
    separator_->setFrame(Rect(separatorInset_.left, b.height() - 1, std::max(0.0, b.width() - separatorInset_.left - separatorInset_.right), 1));
    if (textLabel_) {
        textLabel_->setFrame(Rect(layoutMargins_.left, 0, std::max(0.0, b.width() - layoutMargins_.left - layoutMargins_.right), b.height()));
    }
}

// The table view the cell is shown in, if any.
TableView* TableViewCell::container() const
{
    for (View* view = superview(); view; view = view->superview()) {
        if (auto* table = dynamic_cast<TableView*>(view))
            return table;
    }
    return nullptr;
}

bool TableViewCell::canBecomeFocused() const
{
    const auto* list = container();
    return list && list->allowsSelection();
}

bool TableViewCell::accessibilityActivate()
{
    // Gives false when the cell is in no table or the table has no index path for it.
    auto* table = container();
    const auto path = table ? table->indexPath(*this) : std::nullopt;
    if (path)
        table->tapRow(*path);
    return path.has_value();
}

// A tap that no control in the row took is a tap on the row.
void TableViewCell::touchesBegan()
{
    if (container())
        accessibilityActivate();
    else
        View::touchesBegan();
}

} // namespace tarnwick::platform
