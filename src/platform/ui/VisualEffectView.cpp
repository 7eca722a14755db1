/*
 * Fills a widget with a translucent colour in place of a blur and keeps one content view stretched
 * over it. The widget stores no effect of its own: each paint looks up its view and reads the
 * effect there. That is why setEffect stores the value first and then asks for a repaint.
 */
#include "platform/ui/VisualEffectView.h"

#include "platform/ui/BackedWidget.h"
#include "platform/ui/QtConvert.h"

#include <QWidget>

namespace tarnwick::platform {

namespace {
    // A frosted tint: the look of a blur without sampling what lies behind.
    class EffectWidget : public BackedWidget<QWidget> {
    protected:
        void paintContent(QPaintEvent*) override
        {
            auto* view = dynamic_cast<VisualEffectView*>(ViewBacking::viewOf(this));
            // A vibrancy effect paints nothing, just like having no effect.
            if (!view || !view->effect() || view->effect()->kind != VisualEffect::Kind::blur)
                return;
            QPainter painter(this);
            const auto style = view->effect()->style;
            // The fourth number is opacity out of 255: 215 covers about 84%, 180 about 71%.
            const QColor tint = style == BlurEffectStyle::dark ? QColor(40, 40, 40, 190)
                : style == BlurEffectStyle::extraLight         ? QColor(250, 250, 250, 215)
                                                               : QColor(245, 245, 245, 180);
            painter.fillRect(rect(), tint);
        }
    };
}

VisualEffectView::VisualEffectView(std::optional<VisualEffect> effect, Rect frame)
    : View(new EffectWidget, frame)
    , effect_(effect)
    , contentView_(std::make_shared<View>(Rect(0, 0, frame.width(), frame.height())))
{
    addSubview(contentView_);
}

void VisualEffectView::setEffect(std::optional<VisualEffect> effect)
{
    effect_ = effect;
    setNeedsDisplay();
}

void VisualEffectView::layoutSubviews()
{
    contentView_->setFrame(bounds());
}

} // namespace tarnwick::platform
