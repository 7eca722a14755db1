#pragma once

#include "platform/ui/View.h"

namespace tarnwick::platform {

enum class ActivityIndicatorStyle { large, medium, whiteLarge, white, gray };

// A spinning wheel of spokes, 40 by 40 points in the large styles (20 in the others). Hidden while
// stopped unless told otherwise.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    Color color() const { return color_; }
    void setColor(Color color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

private:
    ActivityIndicatorStyle style_;
    Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

} // namespace tarnwick::platform
