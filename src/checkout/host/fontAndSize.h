#pragma once

#include <string>

namespace tarnwick {

// Font names and point sizes of the checkout's menu items and bar titles.
class fontAndSize {
public:
    static inline const std::string menuItemFont = "Helvetica-Bold";
    static constexpr double menuItemFontSize = 15.0;
    static inline const std::string NaviTitleFont = "Helvetica";
    static constexpr double NaviTitleFontSize = 17.0;
};

} // namespace tarnwick
