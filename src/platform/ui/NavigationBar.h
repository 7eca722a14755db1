#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarnwick::platform {

class NavigationItem;

// Title text attributes. A value of the wrong kind (a foreground "colour" that is a text, say) is kept
// and handed back as set, and ignored when the title is drawn.
enum class TextAttributeKey { foregroundColor, font };
using TextAttributeValue = std::variant<Color, Font, std::string, double>;
using TextAttributes = std::map<TextAttributeKey, TextAttributeValue>;

// The bar across the top of a navigation controller (44 points under the status bar). Its background
// (colours and image) is drawn from the top of the screen, so that it also covers the status bar.
class NavigationBar : public View {
public:
    // What every new bar starts with; set process-wide, it leaves existing bars as they are.
    struct Appearance {
        std::optional<Color> backgroundColor;
        std::optional<Color> barTintColor;
        std::optional<Color> tintColor;
        std::optional<TextAttributes> titleTextAttributes;
        std::optional<Image> backgroundImage;
        std::optional<Image> shadowImage;
        std::optional<bool> translucent;
    };
    static Appearance& appearance();

    NavigationBar();
    ~NavigationBar() override;

    // The bar's own background colour; none unless set (these hide the view's non-optional ones).
    std::optional<Color> backgroundColor() const;
    void setBackgroundColor(std::optional<Color> color);
    std::optional<Color> barTintColor() const;
    void setBarTintColor(std::optional<Color> color);
    // The colour of the back button and of template images in the bar.
    Color tintColor() const;
    void setTintColor(Color color);
    // Empty unless set.
    const TextAttributes& titleTextAttributes() const;
    void setTitleTextAttributes(TextAttributes attributes);
    // Stretched over the status bar and the bar together.
    std::optional<Image> backgroundImage() const;
    void setBackgroundImage(std::optional<Image> image);
    std::optional<Image> shadowImage() const;
    void setShadowImage(std::optional<Image> image);
    // Translucent bars (the default) let content with a top edge for extended layout run under them.
    bool isTranslucent() const;
    void setTranslucent(bool translucent);

    // The item shown: its title, bar button items and (unless it hides it) the back button.
    std::shared_ptr<NavigationItem> topItem() const;
    // The back button's title while it shows, otherwise nothing.
    std::optional<std::string> backButtonTitle() const;
    // What a tap on the back button does: pops the navigation controller.
    void tapBackButton();

    void layoutSubviews() override;

    // Internal to the platform layer: the view behind the bar and the status bar that draws the
    // background, and the item the navigation controller shows.
    const std::shared_ptr<View>& backgroundView() const;
    // `handOver` runs once the item's views show, while those that go (the last item's, a Back that hides)
    // are still in place but out of reach, so that the keyboard can leave them before they go.
    void showItem(std::shared_ptr<NavigationItem> item, std::optional<std::string> backTitle, std::function<void()> back,
        const std::function<void()>& handOver = {});

private:
    struct Private;
    void refresh(const std::function<void()>& handOver = {});
    // Adds the views of the item's bar button items; the views shown before that it no longer has.
    std::vector<std::shared_ptr<View>> showItemViews();
    double placeItems(const std::vector<std::shared_ptr<View>>& views, double from, bool rightToLeft);

    std::unique_ptr<Private> p_;
};

} // namespace tarnwick::platform
