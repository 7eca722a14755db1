#include "platform/ui/FocusRing.h"

#include "platform/ui/Layer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ToastView.h"
#include "platform/ui/ViewBacking.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace tarnwick::platform {

namespace {
    constexpr double ringWidth = 2;
    // Between the control's edge and the ring: the ring lies on the control's own colours, whatever
    // borders it.
    constexpr double ringGap = 2;
    // What a mark must stand out by against the colours next to it.
    constexpr double enoughContrast = 3;
    // How much of what lies beside the ring may be the words of a toast the ring lies over: letters cross
    // it in every colour between theirs and the toast's.
    constexpr double toastWordsShare = 0.2;
    // In order of preference: the system's blue, a dark blue for light greys, white for blue bars.
    const std::array<QColor, 3> ringColors { QColor(0, 122, 255), QColor(0, 40, 110), QColor(255, 255, 255) };

    double channel(double value)
    {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }

    double luminance(const QColor& color)
    {
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    }

    double contrast(const QColor& a, const QColor& b)
    {
        const double first = luminance(a);
        const double second = luminance(b);
        return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
    }

    // The colours drawn along the two lines that border the ring, inside and outside, on the straight
    // stretches of its sides; `image` shows the widget, `scale` pixels to a point.
    std::vector<QColor> besideRing(const QImage& image, double scale, double radius)
    {
        std::vector<QColor> found;
        const auto sample = [&](double x, double y) {
            const QPoint at(int(std::floor(x * scale)), int(std::floor(y * scale)));
            if (image.rect().contains(at))
                found.push_back(image.pixelColor(at));
        };
        const double width = image.width() / scale;
        const double height = image.height() / scale;
        for (const double line : { ringGap - 0.5, ringGap + ringWidth + 0.5 }) {
            const double skip = line + radius;
            for (double x = skip; x < width - skip; x += 1) {
                sample(x, line);
                sample(x, height - line);
            }
            for (double y = skip; y < height - skip; y += 1) {
                sample(line, y);
                sample(width - line, y);
            }
        }
        return found;
    }

    // The first colour that stands out enough against all of `beside` but the `crossing` share of it, or
    // else the one that stands out most.
    QColor standingOut(const std::vector<QColor>& beside, double crossing)
    {
        const auto least = [&beside, crossing](const QColor& ring) {
            std::vector<double> contrasts;
            for (const QColor& color : beside)
                contrasts.push_back(contrast(ring, color));
            if (contrasts.empty())
                return 21.0;
            const auto at = contrasts.begin() + std::ptrdiff_t(crossing * double(contrasts.size() - 1));
            std::nth_element(contrasts.begin(), at, contrasts.end());
            return *at;
        };
        for (const QColor& ring : ringColors) {
            if (least(ring) >= enoughContrast)
                return ring;
        }
        return *std::max_element(ringColors.begin(), ringColors.end(),
            [&least](const QColor& a, const QColor& b) { return least(a) < least(b); });
    }

    // The widget a toast showing over `focused` lies in, when that widget holds `focused`; otherwise
    // `focused` itself.
    QWidget* hostFor(QWidget* focused)
    {
        const auto view = ViewBacking::owner(focused);
        const auto* window = view ? Window::containing(*view) : nullptr;
        const auto toast = window ? Toast::find(*window) : nullptr;
        QWidget* over = toast ? toast->widget() : nullptr;
        QWidget* host = over ? over->parentWidget() : nullptr;
        if (!host || !host->isAncestorOf(focused))
            return focused;
        const QRect covered(over->mapTo(host, QPoint(0, 0)), over->size());
        return covered.intersects(QRect(focused->mapTo(host, QPoint(0, 0)), focused->size())) ? host : focused;
    }

    // Lies over the whole focused widget, on top of its content, and lets the pointer through; over a
    // toast that lies over the widget too, so that the focus stays in sight. Its colour is chosen against
    // what is drawn beneath it, again whenever that is drawn anew.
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
            unwatch();
            marked_ = focused;
            QWidget* host = hostFor(focused);
            setParent(host);
            // The ring follows the focused widget, and what holds it inside the widget it lies in.
            watch(focused);
            for (QWidget* holder = focused->parentWidget(); host != focused && holder != host; holder = holder->parentWidget())
                watch(holder);
            place();
            raise();
            chooseColor();
            show();
        }

        void detach()
        {
            unwatch();
            marked_ = nullptr;
            hide();
            setParent(nullptr);
        }

        QWidget* marked() const { return marked_; }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
                place();
            if (event->type() == QEvent::Resize && watched == marked_)
                chooseColor();
            return false;
        }

        void paintEvent(QPaintEvent*) override
        {
            if (choosing_)
                return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(color_, ringWidth));
            painter.setBrush(Qt::NoBrush);
            const double inset = ringGap + ringWidth / 2;
            const double radius = std::max(0.0, cornerRadius() - inset);
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
            // What lies beneath may have changed colour (a row chosen turns grey): look again once drawn.
            if (!recheckPosted_) {
                recheckPosted_ = true;
                QTimer::singleShot(0, this, [this] {
                    recheckPosted_ = false;
                    if (chooseColor())
                        update();
                });
            }
        }

    private:
        double cornerRadius() const
        {
            const auto* view = ViewBacking::viewOf(marked_);
            return view ? view->layer().cornerRadius() : 0;
        }

        // Over the focused widget, cut to the part of it that shows inside what holds it (a row half
        // scrolled away).
        void place()
        {
            QWidget* host = parentWidget();
            if (!marked_ || !host || (host != marked_ && !host->isAncestorOf(marked_)))
                return;
            const QRect whole(marked_->mapTo(host, QPoint(0, 0)), marked_->size());
            QRect shows = whole;
            for (QWidget* holder = marked_->parentWidget(); host != marked_ && holder != host; holder = holder->parentWidget())
                shows &= QRect(holder->mapTo(host, QPoint(0, 0)), holder->size());
            setGeometry(whole);
            if (shows == whole)
                clearMask();
            else
                setMask(QRegion(shows.translated(-whole.topLeft())));
        }

        void watch(QWidget* widget)
        {
            widget->installEventFilter(this);
            watched_.emplace_back(widget);
        }

        void unwatch()
        {
            for (const auto& widget : watched_) {
                if (widget)
                    widget->removeEventFilter(this);
            }
            watched_.clear();
        }

        // Reads the window's pixels under the widget, the ring left out; whether the colour changed.
        bool chooseColor()
        {
            QWidget* top = window();
            if (!parentWidget() || !top)
                return false;
            choosing_ = true;
            const QImage beneath = top->grab(QRect(mapTo(top, QPoint(0, 0)), size())).toImage();
            choosing_ = false;
            const bool overToast = parentWidget() != marked_;
            const QColor chosen = standingOut(besideRing(beneath, beneath.devicePixelRatio(), cornerRadius()), overToast ? toastWordsShare : 0);
            return std::exchange(color_, chosen) != chosen;
        }

        QPointer<QWidget> marked_;
        std::vector<QPointer<QWidget>> watched_;
        QColor color_ = ringColors.front();
        bool choosing_ = false;
        bool recheckPosted_ = false;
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
    return ring() && !ring()->isHidden() ? ring()->marked() : nullptr;
}

void FocusRing::restack()
{
    if (ring() && ring()->marked())
        ring()->attach(ring()->marked());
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
