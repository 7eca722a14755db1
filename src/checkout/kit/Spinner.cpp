/*
 * Draws a blurred waiting box whose geometry and styling are set in one layout pass. Entering a
 * superview and changing the text both lead to that pass, which reads the stored text and the
 * superview's frame. Without a superview there is nothing to measure against, so the pass waits.
 */
#include "checkout/kit/Spinner.h"

#include "platform/ui/Layer.h"

#include <algorithm>

namespace tarnwick {

// `vibrancyView` is built from `blurEffect`, so that member has to stay declared before it.
Spinner::Spinner(std::optional<std::string> text)
    : VisualEffectView(platform::VisualEffect::blur(platform::BlurEffectStyle::light))
    , background(std::make_shared<platform::View>())
    , activityIndictor(std::make_shared<platform::ActivityIndicatorView>(platform::ActivityIndicatorStyle::whiteLarge))
    , label(std::make_shared<platform::Label>())
    , blurEffect(platform::VisualEffect::blur(platform::BlurEffectStyle::light))
    , vibrancyView(std::make_shared<platform::VisualEffectView>(platform::VisualEffect::vibrancy(blurEffect)))
    , text_(std::move(text))
{
    setup();
}

void Spinner::setText(std::optional<std::string> text)
{
    text_ = std::move(text);
    label->setText(text_);
    // A longer text may need more lines than the one before.
    if (const auto* parent = superview())
        layOut(*parent);
}

void Spinner::setup()
{
    // Added back to front: the background comes first so that it does not cover the indicator and
    // the label.
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { background, vibrancyView, activityIndictor, label })
        contentView().addSubview(part);
    activityIndictor->startAnimating();
}

void Spinner::show()
{
    setHidden(false);
    label->setText(text_);
}

void Spinner::hide()
{
    setHidden(true);
}

void Spinner::didMoveToSuperview()
{
    VisualEffectView::didMoveToSuperview();
    if (const auto* parent = superview())
        layOut(*parent);
}

void Spinner::layOut(const platform::View& parent)
{
    constexpr double oneLineHeight = 50;
    constexpr double textMargin = 5;
    const platform::Rect area = parent.frame();
    const double width = area.width() / 1.7;
    // A superview 340 wide gives a box of 200 and a text width of 150; the label then spans 41 to
    // 191, clear of the indicator, which ends at 45 less its own margin.
    const double textWidth = width - 50;
    // A text longer than one line (a wait message) wraps, and the box grows to show all of it.
    label->setNumberOfLines(0);
    label->setFont(platform::Font::boldSystemFont(14));
    label->setText(text_);
    // Font, text and line count must be set before this measurement. A text 60 high gives a box of
    // 70; one 17 high would need 27 and gets the minimum of 50.
    const double height = std::max(oneLineHeight, label->sizeThatFits(platform::Size { textWidth, 0 }).height + 2 * textMargin);
    setFrame(platform::Rect(area.width() / 2 - width / 2, area.height() / 2, width, height));
    // `bounds()` has the new size only after `setFrame`, so both full-size subviews follow it.
    vibrancyView->setFrame(bounds());
    background->setFrame(bounds());
    background->setBackgroundColor(platform::Color::lightGray());
    activityIndictor->setFrame(platform::Rect(5, 5, 40, 40));
    layer().setCornerRadius(8);
    layer().setMasksToBounds(true);
    label->setTextAlignment(platform::TextAlignment::center);
    label->setFrame(platform::Rect(41, 0, textWidth, height));
    label->setTextColor(platform::Color::white());
}

} // namespace tarnwick
