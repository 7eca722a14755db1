#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick::platform {

// What a view draws besides its content: corners, border, shadow and an ordered list of sublayers.
// A view's own layer lives as long as the view; sublayers are shared and know their superlayer weakly.
class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // In the superlayer's coordinates; a view's own layer follows the view's bounds instead.
    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    Rect bounds() const { return Rect(0, 0, frame_.width(), frame_.height()); }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color color);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color color);

    // Shadow: no colour means no shadow; the opacity is kept as given (values above 1 draw as 1).
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    std::optional<BezierPath> shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<BezierPath> path);

    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Adds on top; a layer has one superlayer, so this takes it off its old one first.
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();

    // Called when anything drawn changes, here or in a sublayer (the owning view repaints).
    void setChangeHandler(std::function<void()> handler);

protected:
    void changed();
    template <class T> void update(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        changed();
    }

private:
    Rect frame_;
    Color backgroundColor_ = Color::clear();
    bool hidden_ = false;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    std::optional<Color> shadowColor_ = Color::black();
    Size shadowOffset_ { 0, -3 };
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    std::optional<BezierPath> shadowPath_;
    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::function<void()> changeHandler_;
};

} // namespace tarnwick::platform
