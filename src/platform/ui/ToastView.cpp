/*
 * Builds the toast's box and sizes it to its text within a given maximum. The constructor measures
 * the title and message labels, stacks them inside the padding and sets its own frame at the
 * origin; whoever shows the toast then moves it. A tap and the timer both end in dismiss.
 */
#include "platform/ui/ToastView.h"

#include "platform/ui/FocusRing.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

#include <algorithm>

namespace tarnwick::platform {

namespace {
constexpr double padding = 10;
constexpr double fontSize = 16;
constexpr double cornerRadius = 10;
const Color toastColor = Color::gray(0, 0.8);

std::shared_ptr<Label> makeLabel(const std::string& text, const Font& font)
{
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setTextColor(Color::white());
    label->setNumberOfLines(0);
    return label;
}
}

// The labels are built from the members because the parameters have been moved from by then. This
// relies on message_ and title_ being declared before the labels.
ToastView::ToastView(std::string message, std::optional<std::string> title, Size maximum)
    : message_(std::move(message))
    , title_(std::move(title))
    , titleLabel_(makeLabel(title_.value_or(""), Font::boldSystemFont(fontSize)))
    , messageLabel_(makeLabel(message_, Font::systemFont(fontSize)))
{
    setBackgroundColor(toastColor);
    setAccessibilityAnnounces(true);
    layer().setCornerRadius(cornerRadius);
    const Size room { maximum.width - 2 * padding, maximum.height - 2 * padding };
    // A missing or empty title takes no height, so the message starts right at the padding.
    const Size titleSize = title_ && !title_->empty() ? titleLabel_->sizeThatFits(room) : Size {};
    const Size messageSize = messageLabel_->sizeThatFits(room);
    const double width = std::min(room.width, std::max(titleSize.width, messageSize.width));
    // The title gets its height first and the message only what is left: with room for 180 and a
    // title of 20, at most 160.
    const double messageHeight = std::min(room.height - titleSize.height, messageSize.height);
    titleLabel_->setFrame(Rect(padding, padding, width, titleSize.height));
    messageLabel_->setFrame(Rect(padding, padding + titleSize.height, width, messageHeight));
    addSubview(titleLabel_);
    addSubview(messageLabel_);
    setFrame(Rect(0, 0, width + 2 * padding, titleSize.height + messageHeight + 2 * padding));
}

const std::string& ToastView::message() const
{
    return message_;
}

const std::optional<std::string>& ToastView::title() const
{
    return title_;
}

void ToastView::dismiss()
{
    // The superview may hold the last reference, so no member may be used after this line.
    removeFromSuperview();
    FocusRing::restack();
}

void ToastView::touchesBegan()
{
    dismiss();
}

} // namespace tarnwick::platform
