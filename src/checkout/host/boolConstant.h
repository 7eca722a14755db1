#pragma once

namespace tarnwick {

// Process-wide switches of the checkout, main thread only.
class boolConstant {
public:
    // True: the checkout leaves by popping its navigation stack; false: by dismissing its screens.
    // Every checkout's entry sets it to false.
    static inline bool isNavigation = false;
};

} // namespace tarnwick
