#pragma once

#include "platform/dispatch/Dispatcher.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextRange.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// Small helpers every checkout screen shares: amounts, coloured texts, delays and ready-made views.
// Screens reach them unqualified through CheckoutViewController.
class ViewControllerUtilities {
public:
    // Two decimals, halves away from zero, in double arithmetic (1.005 gives 1.0: 100.49999...).
    static double roundOff(double x);
    // A reply value as text: a text as it is, a whole number without a fraction ("100"), any other number
    // in its shortest form ("99.5"), and "" for anything else (missing, null, Boolean, array, object).
    static std::string convertInToString(const platform::Json& val);
    // `normalString` with the first occurrence of `firstString` in `textColor` and `firstFont`, then the
    // first occurrence of `secondString` in `scondColor` and `secondFont` (the second wins where they
    // overlap); a part that does not occur, or is empty, stays plain.
    static platform::AttributedString setAttributedStringWithColor(std::string_view firstString,
        std::string_view secondString, std::string_view normalString, platform::Color textColor,
        platform::Color scondColor, const platform::Font& firstFont, const platform::Font& secondFont);
    // The first occurrence of `subString` in `fromString` (case-sensitive), in UTF-16 code units like
    // attributed text; nothing when it does not occur or is empty.
    static std::optional<platform::TextRange> getRangeOfSubString(std::string_view subString, std::string_view fromString);
    // Runs `completion` once on the main queue `seconds` from now, never before the caller returns.
    static void delayWithSeconds(double seconds, platform::Task completion);
    // A 300 x 40 label centred where `uiView` is centred (in its superview's coordinates): the message in
    // black 18-point system font, centred. The caller adds it to a view.
    static std::shared_ptr<platform::Label> noRecordsLabel(const std::string& lblMessage, const platform::View& uiView);
    // A grey 40 x 40 activity indicator centred like `noRecordsLabel`, hidden while stopped; the caller
    // adds and starts it.
    static std::shared_ptr<platform::ActivityIndicatorView> showActivityIndicatory(const platform::View& uiView);
    // Where content under the status bar starts on this device, in points.
    static double getYPointByDeviceType();
};

} // namespace tarnwick
