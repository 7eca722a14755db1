#include "platform/ui/FocusRing.h"

#include "platform/ui/Layer.h"
#include "platform/ui/ViewBacking.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace tarnwick::platform {

namespace {
    const QColor ringColor(0, 122, 255);
    constexpr double ringWidth = 2;

    // Lies over the whole focused widget, on top of its content, and lets the pointer through.
    class RingWidget : public QWidget {
    public:
        RingWidget()
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setAttribute(Qt::WA_NoSystemBackground);
            setFocusPolicy(Qt::NoFocus);
        }

        void attach(QWidget* focused)
        {
            if (parentWidget())
                parentWidget()->removeEventFilter(this);
            setParent(focused);
            focused->installEventFilter(this);
            setGeometry(focused->rect());
            raise();
            show();
        }

        void detach()
        {
            if (parentWidget())
                parentWidget()->removeEventFilter(this);
            hide();
            setParent(nullptr);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == parentWidget() && event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            return false;
        }

        void paintEvent(QPaintEvent*) override
        {
            const auto* view = ViewBacking::viewOf(parentWidget());
            const double radius = view ? view->layer().cornerRadius() : 0;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(ringColor, ringWidth));
            painter.setBrush(Qt::NoBrush);
            const double inset = ringWidth / 2;
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
        }
    };

    QPointer<RingWidget>& ring()
    {
        static QPointer<RingWidget> shown;
        return shown;
    }

    bool wantsRing(const QWidget* widget)
    {
        const auto* view = ViewBacking::viewOf(widget);
        return view && view->canBecomeFocused() && !widget->testAttribute(Qt::WA_InputMethodEnabled);
    }

    void focusChanged(QWidget*, QWidget* now)
    {
        if (!wantsRing(now)) {
            if (ring())
                ring()->detach();
            return;
        }
        if (!ring())
            ring() = new RingWidget;
        ring()->attach(now);
    }
}

const QWidget* FocusRing::marked()
{
    return ring() && !ring()->isHidden() ? ring()->parentWidget() : nullptr;
}

void FocusRing::follow()
{
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
}

} // namespace tarnwick::platform
