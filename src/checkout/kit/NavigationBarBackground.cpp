/*
 * Switches a navigation bar between a rendered gradient and plain white, changing the given bar
 * and then the shared appearance.
 */
#include "checkout/kit/NavigationBarBackground.h"

#include "checkout/kit/GradientImage.h"

namespace tarnwick {

void NavigationBarBackground::setGradientBackground(platform::NavigationBar& bar, const std::vector<platform::Color>& colors)
{
    platform::Rect area = bar.bounds();
    // A bar 44 high that starts at 20 gets a picture 64 high, enough to reach the top.
    area.size.height += bar.frame().minY();
    const auto layer = GradientImage::makeLayer(area, colors);
    bar.setBackgroundImage(GradientImage::creatGradientImage(*layer));
    platform::NavigationBar::appearance().shadowImage = platform::Image();
}

void NavigationBarBackground::setNormalBackground(platform::NavigationBar& bar)
{
    bar.setBackgroundColor(platform::Color::white());
    // An empty image, rather than none, replaces any gradient set earlier.
    bar.setBackgroundImage(platform::Image());
    platform::NavigationBar::appearance().backgroundImage = platform::Image();
}

} // namespace tarnwick
