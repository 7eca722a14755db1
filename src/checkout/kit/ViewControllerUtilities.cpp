/*
 * Gathers stateless helpers for amounts, coloured text, delays, ready-made views and the top
 * offset. Amount formatting is left to `AmountText`; colouring a text depends on the substring
 * search here, which turns byte positions into attributed-text ranges.
 */
#include "checkout/kit/ViewControllerUtilities.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/AmountText.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace tarnwick {

double ViewControllerUtilities::roundOff(double x)
{
    return platform::AmountText::roundOff(x);
}

std::string ViewControllerUtilities::convertInToString(const platform::Json& val)
{
    if (val.isString())
        return val.string();
    if (!val.isNumber())
        return {};
    const double number = val.number();
    constexpr double int64Limit = 9.2e18;
    // The limit lies just below the largest 64-bit integer, about 9.22e18, so the cast cannot
    // overflow. 100.0 becomes "100"; 99.5 fails the first test, as does NaN, and infinity fails
    // the second, so these go to `decimal`.
    if (number == std::trunc(number) && std::abs(number) < int64Limit)
        return std::to_string(static_cast<std::int64_t>(number));
    return platform::AmountText::decimal(number);
}

platform::AttributedString ViewControllerUtilities::setAttributedStringWithColor(std::string_view firstString,
    std::string_view secondString, std::string_view normalString, platform::Color textColor, platform::Color scondColor,
    const platform::Font& firstFont, const platform::Font& secondFont)
{
    platform::AttributedString text { std::string(normalString) };
    const auto style = [&](std::string_view part, platform::Color color, const platform::Font& font) {
        // The range is searched in the same string that `text` was built from, so it fits the
        // attributed text.
        if (const auto range = getRangeOfSubString(part, normalString)) {
            text.addForegroundColor(color, *range);
            text.addFont(font, *range);
        }
    };
    // The order matters: the second style is applied last and so replaces the first where they
    // overlap.
    style(firstString, textColor, firstFont);
    style(secondString, scondColor, secondFont);
    return text;
}

std::optional<platform::TextRange> ViewControllerUtilities::getRangeOfSubString(
    std::string_view subString, std::string_view fromString)
{
    // `find` reports an empty text at offset 0, which would otherwise count as a match.
    if (subString.empty())
        return std::nullopt;
    const std::size_t offset = fromString.find(subString);
    if (offset == std::string_view::npos)
        return std::nullopt;
    // `find` counts UTF-8 bytes, attributed text counts UTF-16 units. In "₹100" the part "100"
    // starts at byte 3, since the sign takes three bytes, but at unit 1; its length is 3 in both.
    const auto range = platform::Text::utf16Range(fromString, { offset, subString.size() });
    return platform::TextRange { range.location, range.length };
}

void ViewControllerUtilities::delayWithSeconds(double seconds, platform::Task completion)
{
    platform::DispatchQueue::main().asyncAfter(seconds, std::move(completion));
}

std::shared_ptr<platform::Label> ViewControllerUtilities::noRecordsLabel(
    const std::string& lblMessage, const platform::View& uiView)
{
    auto label = std::make_shared<platform::Label>(platform::Rect(0, 0, 300, 40));
    // `center()` is in the superview's coordinates, so the label belongs in the view that holds
    // `uiView`, not in `uiView` itself.
    label->setCenter(uiView.center());
    label->setText(lblMessage);
    label->setTextAlignment(platform::TextAlignment::center);
    label->setTextColor(platform::Color::black());
    label->setFont(platform::Font::systemFont(18));
    return label;
}

std::shared_ptr<platform::ActivityIndicatorView> ViewControllerUtilities::showActivityIndicatory(const platform::View& uiView)
{
    auto indicator = std::make_shared<platform::ActivityIndicatorView>(platform::ActivityIndicatorStyle::gray);
    indicator->setFrame(platform::Rect(0, 0, 40, 40));
    indicator->setCenter(uiView.center());
    indicator->setHidesWhenStopped(true);
    return indicator;
}

double ViewControllerUtilities::getYPointByDeviceType()
{
    constexpr double usual = 20;
    const auto& screen = platform::Screen::main();
    // Only phones reach the lookup; other devices get 20 even if their pixel height matches a key.
    if (screen.userInterfaceIdiom() != platform::UserInterfaceIdiom::phone)
        return usual;
    // Native heights in pixels of the phones whose status bar differs from the usual 20 points.
    static const std::map<long, double> offsets { { 2436, 44 }, { 1792, 30 } };
    // The height is a double and the keys are integers, hence the rounding. 2436 gives 44, while
    // an unlisted 1334 gives 20.
    const auto found = offsets.find(std::lround(screen.nativeBounds().height()));
    return found == offsets.end() ? usual : found->second;
}

} // namespace tarnwick
