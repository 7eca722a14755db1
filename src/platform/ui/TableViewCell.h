#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

namespace tarnwick::platform {

class TableView;

enum class CellSelectionStyle { none, blue, gray, defaultStyle };

// A row of a table. Its content goes into `contentView`, a plain view the size of the cell; a selected
// cell shows a light grey background unless its selection style is none.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    View& contentView() const { return *contentView_; }
    // A label across the content view, made on first use (for plain lists).
    Label& textLabel();

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    CellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(CellSelectionStyle style);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets insets);
    EdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(EdgeInsets margins);

    // Before the table hands the cell out again; its content stays as the last filler left it.
    virtual void prepareForReuse() { }
    void layoutSubviews() override;
    void touchesBegan() override;
    // Rows and tiles of a list that takes taps are keyboard stops; activating one is a tap on it.
    bool canBecomeFocused() const override;
    bool accessibilityActivate() override;
    // Its text is what it shows.
    AccessibilityRole defaultAccessibilityRole() const override { return AccessibilityRole::row; }

    // The line under the row, as the table draws its separators.
    void showSeparator(bool shown, Color color);

private:
    TableView* container() const;
    void showSelection();

    std::string reuseIdentifier_;
    std::shared_ptr<View> selectedBackground_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> separator_;
    bool selected_ = false;
    CellSelectionStyle selectionStyle_ = CellSelectionStyle::defaultStyle;
    EdgeInsets separatorInset_ { 0, 15, 0, 0 };
    EdgeInsets layoutMargins_ { 8, 16, 8, 16 };
};

} // namespace tarnwick::platform
