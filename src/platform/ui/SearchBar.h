#pragma once

#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace tarnwick::platform {

// A search field on a grey bar. Each edit a person makes is told to the delegate with the new text;
// text set from code is not.
class SearchBar : public View {
public:
    explicit SearchBar(Rect frame = {});
    ~SearchBar() override;

    std::string text() const { return field_->text(); }
    void setText(std::optional<std::string> text) { field_->setText(std::move(text)); }
    std::optional<std::string> placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    TextField& searchTextField() const { return *field_; }

    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    void layoutSubviews() override;

private:
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::shared_ptr<TextField> field_;
};

} // namespace tarnwick::platform
