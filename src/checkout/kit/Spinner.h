#pragma once

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffect.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

// The loading box: a rounded light-grey box with a large spinning indicator at its left and a line of
// white bold text. Each time it is added to a superview it lays itself out from the superview's size at
// that moment: 1/1.7 of its width, centred across, 50 high, its top edge on the superview's middle line;
// a text too long for its line wraps, and the box grows to show all of it.
class Spinner : public platform::VisualEffectView {
public:
    // The label takes the text at the first layout or `show()`; the indicator spins from the start.
    explicit Spinner(std::optional<std::string> text);

    const std::optional<std::string>& text() const { return text_; }
    // The label shows the new text (or none) at once, the box laid out anew for it in its superview.
    void setText(std::optional<std::string> text);

    // Visible again, the label showing the current text. `hide()` only hides: the indicator keeps
    // spinning and the box stays where it is.
    void show();
    void hide();

    void didMoveToSuperview() override;

    const std::shared_ptr<platform::View> background;
    const std::shared_ptr<platform::ActivityIndicatorView> activityIndictor;
    const std::shared_ptr<platform::Label> label;
    const platform::VisualEffect blurEffect;
    const std::shared_ptr<platform::VisualEffectView> vibrancyView;

private:
    void setup();
    void layOut(const platform::View& parent);

    std::optional<std::string> text_;
};

} // namespace tarnwick
