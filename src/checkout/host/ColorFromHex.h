#pragma once

#include "platform/ui/Color.h"

#include <string_view>

namespace tarnwick {

// A colour from a hexadecimal text: "#" (one, optional) then "rgb" (each digit doubled) or "rrggbb",
// either case. The digits are read as a scanner reads them (leading white space skipped, an optional
// "0x", up to the first non-digit), but the form is chosen by the text's character count, so "12G456"
// gives (0, 0, 0x12). A text of any other length gives black with the given alpha.
platform::Color colorFromHex(std::string_view text, double alpha = 1.0);

} // namespace tarnwick
