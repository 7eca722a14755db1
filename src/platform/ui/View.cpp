/*
 * Keeps a tree of views in step with a tree of Qt widgets. Each view owns its widget and holds its
 * subviews, while the pointer up to its superview is a plain one; changes to frame, visibility,
 * order or layer are stored first and then applied to the widget. Layout is deferred:
 * setNeedsLayout puts a view on a shared list, and one posted pass lays out each tree from its
 * root. Typed input goes to a single first responder shared by the whole program. Accessibility
 * properties are stored here and their changes passed on to AccessibleView.
 */
#include "platform/ui/View.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Dispatcher.h"
#include "platform/ui/AccessibleView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerPainter.h"
#include "platform/ui/LayerWidget.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewBacking.h"
#include "platform/ui/ViewWidget.h"

#include <QGraphicsOpacityEffect>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tarnwick::platform {

namespace {
    // The one view that takes typed input, across every window.
    std::weak_ptr<View>& currentFirstResponder()
    {
        // Weak, so a responder that is destroyed simply stops being one, with nobody having to
        // clear it.
        static std::weak_ptr<View> responder;
        return responder;
    }

    constexpr double invisibleAlpha = 0.01;

    // The views waiting for the posted layout pass; none when no pass is posted. One pass serves every view
    // marked before it runs, so that building a screen of many views posts one task, not one per view.
    std::shared_ptr<std::vector<std::weak_ptr<View>>>& waitingForLayout()
    {
        static std::shared_ptr<std::vector<std::weak_ptr<View>>> waiting;
        return waiting;
    }
}

struct View::Private {
    // Turns null if Qt deletes the widget first, so its users here check it before use.
    QPointer<QWidget> widget;
    Rect frame;
    bool hidden = false;
    double alpha = 1;
    bool userInteraction = true;
    int tag = 0;
    std::shared_ptr<Layer> layer = std::make_shared<Layer>();
    // Not owning. insertSubview sets it; detach and the superview's destructor clear it, so it
    // never outlives what it points to.
    View* superview = nullptr;
    // Back to front: the last subview is on top. Widget stacking and hitTest both follow this
    // order.
    std::vector<std::shared_ptr<View>> subviews;
    std::vector<std::shared_ptr<TapGestureRecognizer>> recognizers;
    // needsLayout says that layoutSubviews has to run, layoutScheduled that the view is already on
    // the waiting list. They differ for a view that no shared_ptr holds yet: it is marked but
    // cannot be listed.
    bool needsLayout = true;
    bool layoutScheduled = false;
    std::optional<std::string> accessibilityLabel;
    std::optional<AccessibilityRole> accessibilityRole;
    bool accessibilityChecked = false;
    std::optional<bool> accessibilitySelected; // unset: the screen tells no choice
    std::string accessibilityDescription;
    std::string accessibilityValue;
    bool accessibilityAnnounces = false;
    bool accessibilityElementsHidden = false;
    bool accessibilityHidesCovered = false;
    // This and the two label links are weak, since a view and its label point at each other and
    // would otherwise keep each other alive.
    std::weak_ptr<View> escapeControl;
    std::vector<std::weak_ptr<View>> labels;
    std::weak_ptr<View> labelled;

    void applyGeometry()
    {
        if (!widget)
            return;
        // The layer widgets cover the whole widget and the mask is cut to its size, so both have
        // to follow each new frame.
        widget->setGeometry(toPixels(frame));
        for (auto* layerWidget : layerWidgets())
            layerWidget->setGeometry(widget->rect());
        applyMask();
    }

    std::vector<LayerWidget*> layerWidgets() const
    {
        std::vector<LayerWidget*> found;
        if (widget) {
            for (auto* child : widget->children()) {
                if (auto* layerWidget = dynamic_cast<LayerWidget*>(child))
                    found.push_back(layerWidget);
            }
        }
        return found;
    }

    // One widget per sublayer: a new sublayer goes on top of everything drawn so far, or just under the
    // sublayer it was inserted before.
    void syncLayerWidgets()
    {
        if (!widget)
            return;
        const auto& sublayers = layer->sublayers();
        // Collected into a list of its own, because deleting a layer widget changes the widget's
        // children.
        auto existing = layerWidgets();
        for (auto* layerWidget : existing) {
            const bool kept = std::any_of(sublayers.begin(), sublayers.end(),
                [layerWidget](const auto& sublayer) { return sublayer.get() == layerWidget->layer(); });
            if (!kept)
                delete layerWidget;
        }
        const auto widgetFor = [this](const Layer* sublayer) -> LayerWidget* {
            for (auto* layerWidget : layerWidgets()) {
                if (layerWidget->layer() == sublayer)
                    return layerWidget;
            }
            return nullptr;
        };
        for (std::size_t i = 0; i < sublayers.size(); ++i) {
            if (widgetFor(sublayers[i].get()))
                continue;
            auto* created = new LayerWidget(sublayers[i], widget);
            LayerWidget* next = i + 1 < sublayers.size() ? widgetFor(sublayers[i + 1].get()) : nullptr;
            if (next)
                created->stackUnder(next);
        }
    }

    // A widget without a parent is a window of its own: it is never shown from here, only hidden.
    void applyVisibility()
    {
        if (!widget)
            return;
        const bool visible = !hidden && alpha > invisibleAlpha;
        if (widget->parentWidget())
            widget->setVisible(visible);
        else if (!visible)
            widget->hide();
        // The opacity effect exists only for values in between. At 1 or at 0.01 and below it is
        // removed, and Qt deletes it; at 0.5 it is created once and then reused for later changes.
        if (alpha >= 1 || alpha <= invisibleAlpha) {
            widget->setGraphicsEffect(nullptr);
            return;
        }
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(widget);
            widget->setGraphicsEffect(effect);
        }
        effect->setOpacity(alpha);
    }

    void applyMask()
    {
        if (!widget)
            return;
        // Qt clips child widgets to their parent's rectangle anyway, so only rounded corners need
        // a mask.
        if (layer->masksToBounds() && layer->cornerRadius() > 0) {
            const auto path = LayerPainter::outline(QRectF(0, 0, frame.width(), frame.height()), layer->cornerRadius());
            widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
        } else if (!widget->mask().isEmpty()) {
            widget->clearMask();
        }
    }

    void repaint()
    {
        if (widget) {
            widget->update();
            for (auto* layerWidget : layerWidgets())
                layerWidget->update();
        }
        // The superview draws this view's shadow.
        if (superview && superview->d->widget)
            superview->d->widget->update();
        // What shows changed, and with it perhaps what a reader was told.
        AccessibleView::mayHaveChanged();
    }

    // Takes the view off its superview without telling it; the caller holds a reference.
    void detach(View& view)
    {
        // Works from the view's own superview, so it may be called on any Private: insertSubview
        // calls it on the new superview's, removeFromSuperview on the view's own.
        auto* parent = view.d->superview;
        if (!parent)
            return;
        std::erase_if(parent->d->subviews, [&view](const auto& subview) { return subview.get() == &view; });
        view.d->superview = nullptr;
        if (view.d->widget)
            view.d->widget->setParent(nullptr);
    }

    // Stacks the widget of the subview at `index` as the subview order says.
    void restack(std::size_t index)
    {
        auto* moved = subviews[index]->d->widget.data();
        if (!moved)
            return;
        if (index + 1 == subviews.size())
            moved->raise();
        else if (auto* above = subviews[index + 1]->d->widget.data())
            moved->stackUnder(above);
    }
};

View::View()
    : View(new ViewWidget, Rect {})
{
}

View::View(Rect frame)
    : View(new ViewWidget, frame)
{
}

// Takes over the widget, which the destructor deletes. No shared_ptr holds the view yet, so
// setFrame cannot schedule a layout from here; the view is marked from the start and gets listed
// when it is added to a superview.
View::View(QWidget* widget, Rect frame)
    : d(std::make_unique<Private>())
{
    d->widget = widget;
    ViewBacking::attach(widget, this);
    AccessibleView::install();
    d->layer->setChangeHandler([this] {
        d->syncLayerWidgets();
        d->applyMask();
        d->repaint();
    });
    setFrame(frame);
}

View::~View()
{
    // The handler captures this view, so it is taken off before anything it uses is torn down.
    d->layer->setChangeHandler(nullptr);
    for (auto& recognizer : d->recognizers)
        recognizer->detach();
    // The widget no longer finds this view; its signals stay connected, so that Qt's accessibility cache
    // hears the widget go and never hands out its interface for a later widget at the same address.
    if (d->widget)
        ViewBacking::detach(d->widget);
    // Subviews that others still hold keep their widgets: take them out of ours before it goes.
    for (auto& subview : d->subviews) {
        subview->d->superview = nullptr;
        if (subview->d->widget)
            subview->d->widget->setParent(nullptr);
    }
    d->subviews.clear();
    // Takes the layer widgets with it, as they are its children. If Qt has deleted the widget
    // already, the pointer is null and nothing happens.
    delete d->widget.data();
}

Rect View::frame() const
{
    return d->frame;
}

void View::setFrame(Rect frame)
{
    // Only a new size asks for layout. A mere move, as from setCenter, leaves the subviews where
    // they are, since their frames are relative to this view.
    const bool resized = frame.size != d->frame.size;
    d->frame = frame;
    d->layer->setFrame(frame);
    d->applyGeometry();
    d->repaint();
    if (resized)
        setNeedsLayout();
}

Rect View::bounds() const
{
    return Rect(0, 0, d->frame.width(), d->frame.height());
}

Point View::center() const
{
    return Point { d->frame.midX(), d->frame.midY() };
}

void View::setCenter(Point center)
{
    setFrame(Rect(center.x - d->frame.width() / 2, center.y - d->frame.height() / 2, d->frame.width(),
        d->frame.height()));
}

bool View::isHidden() const
{
    return d->hidden;
}

void View::setHidden(bool hidden)
{
    const bool appears = d->hidden && !hidden;
    const bool goes = !d->hidden && hidden;
    // Asked before the widget is hidden, because Qt moves the focus away from a widget that
    // disappears.
    const bool heldKeyboard = goes && KeyboardFocus::holder(*this);
    d->hidden = hidden;
    if (appears)
        AccessibleView::tellChanges(*this);
    d->applyVisibility();
    d->repaint();
    // Comes after applyVisibility, so that the view already shows when it is announced.
    if (appears && d->accessibilityAnnounces)
        AccessibleView::announce(*this);
    if (appears)
        KeyboardFocus::laidOver(*this);
    if (goes)
        KeyboardFocus::panelHidden(*this, heldKeyboard);
}

double View::alpha() const
{
    return d->alpha;
}

void View::setAlpha(double alpha)
{
    d->alpha = std::clamp(alpha, 0.0, 1.0);
    d->applyVisibility();
    d->repaint();
}

Color View::backgroundColor() const
{
    return d->layer->backgroundColor();
}

void View::setBackgroundColor(Color color)
{
    d->layer->setBackgroundColor(color);
}

bool View::isUserInteractionEnabled() const
{
    return d->userInteraction;
}

void View::setUserInteractionEnabled(bool enabled)
{
    d->userInteraction = enabled;
    // With this attribute Qt passes over the widget and its children for mouse events; hitTest
    // does the same by looking at the stored flag.
    if (d->widget)
        d->widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

int View::tag() const
{
    return d->tag;
}

void View::setTag(int tag)
{
    d->tag = tag;
}

Layer& View::layer() const
{
    return *d->layer;
}

View* View::superview() const
{
    return d->superview;
}

const std::vector<std::shared_ptr<View>>& View::subviews() const
{
    return d->subviews;
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    insertSubview(view, d->subviews.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    // Adding an ancestor would make a cycle.
    if (!view || isDescendant(view.get()))
        return;
    const auto keep = view;
    d->detach(*view);
    // Clamped only after detach, which may have shortened this same list. Moving the first of
    // three subviews to index 3 leaves two behind, so it goes in at 2, the end.
    index = std::min(index, d->subviews.size());
    d->subviews.insert(d->subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->d->superview = this;
    if (view->d->widget) {
        // Qt hides a widget when its parent changes, so applyVisibility has to follow to show it
        // again. The stacking comes last, once the widget is among its new siblings.
        view->d->widget->setParent(d->widget);
        view->d->applyGeometry();
        view->d->applyVisibility();
        d->restack(index);
    }
    d->repaint();
    view->didMoveToSuperview();
    // The view may have been marked before anything shared it, and then it was never listed.
    // Asking again here puts it on the waiting list.
    view->setNeedsLayout();
    setNeedsLayout();
    if (view->d->accessibilityAnnounces && !view->d->hidden)
        AccessibleView::announce(*view);
}

void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(d->subviews.begin(), d->subviews.end(), [view](const auto& subview) { return subview.get() == view; });
    if (it == d->subviews.end())
        return;
    // Moves the one subview to the end and keeps the order of the rest: with a, b, c, bringing b
    // to the front gives a, c, b.
    std::rotate(it, it + 1, d->subviews.end());
    d->restack(d->subviews.size() - 1);
    d->repaint();
    KeyboardFocus::laidOver(*d->subviews.back());
}

void View::removeFromSuperview()
{
    if (!d->superview)
        return;
    // The superview's list may hold the last reference, which detach drops, and didMoveToSuperview
    // is still to be called on this view.
    const auto keep = weak_from_this().lock();
    // Typed input must not stay with a view that is leaving the tree. This covers the view itself
    // and everything inside it, and runs while the superview links are still whole.
    auto responder = currentFirstResponder().lock();
    if (responder && responder->isDescendant(this))
        responder->resignFirstResponder();
    auto* parent = d->superview;
    d->detach(*this);
    parent->d->repaint();
    didMoveToSuperview();
}

bool View::isDescendant(const View* ancestor) const
{
    // Starts at the view itself, so a view counts as its own descendant. insertSubview relies on
    // that to refuse adding a view to itself, and a null ancestor gives false.
    for (const View* view = this; view; view = view->d->superview) {
        if (view == ancestor)
            return true;
    }
    return false;
}

// Takes a point in this view's own coordinates and returns the deepest view there, topmost first.
// A subview is not reached where it sticks out of this view's bounds, nor when this view is hidden
// or takes no interaction.
View* View::hitTest(Point point)
{
    if (d->hidden || !d->userInteraction || d->alpha < invisibleAlpha || !bounds().contains(point))
        return nullptr;
    for (auto it = d->subviews.rbegin(); it != d->subviews.rend(); ++it) {
        // For a subview at (10, 20) the point (15, 25) becomes (5, 5).
        const Rect frame = (*it)->frame();
        if (auto* hit = (*it)->hitTest(Point { point.x - frame.minX(), point.y - frame.minY() }))
            return hit;
    }
    return this;
}

Point View::convert(Point point, const View* to) const
{
    // Adds up the frame origins on the way up but leaves out the root's own, so the result is in
    // the root's coordinates. Both views need to share a root for the answer to mean anything.
    const auto toRoot = [](const View* view, Point p) {
        for (; view && view->d->superview; view = view->d->superview) {
            p.x += view->d->frame.minX();
            p.y += view->d->frame.minY();
        }
        return p;
    };
    const Point inRoot = toRoot(this, point);
    if (!to)
        return inRoot;
    const Point origin = toRoot(to, Point {});
    // A point (5, 5) in a view at (10, 20) is (15, 25) in the root, and (5, 25) in a view at (10,
    // 0).
    return Point { inRoot.x - origin.x, inRoot.y - origin.y };
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    // The view itself comes before its subviews, which are searched depth first. Tags start at 0,
    // so looking for 0 usually ends right here.
    if (d->tag == tag)
        return weak_from_this().lock();
    for (const auto& subview : d->subviews) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer)
{
    if (!recognizer || recognizer->view() == this)
        return;
    // A recognizer belongs to one view at a time, so it leaves the previous one before it is
    // attached here.
    if (auto* previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer.get());
    d->recognizers.push_back(recognizer);
    recognizer->attach(this);
}

void View::removeGestureRecognizer(const TapGestureRecognizer* recognizer)
{
    auto it = std::find_if(d->recognizers.begin(), d->recognizers.end(),
        [recognizer](const auto& candidate) { return candidate.get() == recognizer; });
    if (it == d->recognizers.end())
        return;
    // The list may hold the last reference, and the recognizer is still needed for detach after
    // the erase.
    const auto keep = *it;
    d->recognizers.erase(it);
    keep->detach();
}

const std::vector<std::shared_ptr<TapGestureRecognizer>>& View::gestureRecognizers() const
{
    return d->recognizers;
}

void View::setNeedsLayout()
{
    d->needsLayout = true;
    if (d->layoutScheduled)
        return;
    std::weak_ptr<View> weak = weak_from_this();
    // A view that no shared_ptr holds cannot be listed safely for later. It keeps its mark, and a
    // layout of its tree will still find it.
    if (weak.expired())
        return;
    d->layoutScheduled = true;
    auto& waiting = waitingForLayout();
    // The posted pass holds the list too. One whose queue is gone or no longer serves (a test's virtual
    // time) hands its views on to a new pass.
    static const Dispatcher* postedTo = nullptr;
    // A use count of 1 means that the posted task is gone and with it the other holder of the
    // list. The views in it are moved to a new list, or they would stay marked as scheduled and
    // never be laid out.
    if (!waiting || waiting.use_count() == 1 || postedTo != &Dispatcher::current()) {
        auto views = waiting ? std::move(*waiting) : std::vector<std::weak_ptr<View>> {};
        waiting = std::make_shared<std::vector<std::weak_ptr<View>>>(std::move(views));
        postedTo = &Dispatcher::current();
        DispatchQueue::main().async([views = waiting] { layOutWaiting(*views); });
    }
    // Added after the post, yet the pass sees it, because the task shares the list instead of
    // copying it.
    waiting->push_back(std::move(weak));
}

void View::layOutWaiting(const std::vector<std::weak_ptr<View>>& views)
{
    // Views marked from here on wait for a pass of their own.
    if (waitingForLayout().get() == &views)
        waitingForLayout().reset();
    // The plain pointers serve only to compare roots. What gets laid out later is held weakly,
    // since laying out one tree may destroy another.
    std::vector<View*> seen;
    std::vector<std::weak_ptr<View>> roots;
    for (const auto& weak : views) {
        const auto view = weak.lock();
        if (!view)
            continue;
        // Cleared for the listed views before the shared roots are laid out, so a view marked
        // again during layout can join the next pass.
        view->d->layoutScheduled = false;
        View* root = view.get();
        while (root->d->superview)
            root = root->d->superview;
        if (std::find(seen.begin(), seen.end(), root) != seen.end())
            continue;
        seen.push_back(root);
        // A root that no shared_ptr holds has no weak reference to keep for the second loop, so it
        // is laid out on the spot.
        roots.push_back(root->weak_from_this());
        if (roots.back().expired())
            root->layoutIfNeeded();
    }
    // Each tree once: a second walk through it would find nothing left to lay out.
    for (const auto& weak : roots) {
        if (const auto root = weak.lock())
            root->layoutIfNeeded();
    }
}

void View::layoutIfNeeded()
{
    const auto keep = weak_from_this().lock();
    // The flag is cleared before layoutSubviews, so a mark set during it survives for another
    // pass. The subviews are visited even when this view is not marked, as one of them may be.
    // Going from the top down lets a subview that was just resized be laid out in the same walk.
    if (d->needsLayout) {
        d->needsLayout = false;
        // A pass posted to a queue that is gone (a test's virtual time) must not block the next one.
        d->layoutScheduled = false;
        layoutSubviews();
    }
    // A copy, because laying out a subview may add or remove others.
    const auto subviews = d->subviews;
    for (const auto& subview : subviews)
        subview->layoutIfNeeded();
}

bool View::endEditing(bool)
{
    // True when nothing in this view is being edited. Otherwise the responder has to agree to
    // resign, or at least no longer be the responder afterwards.
    auto responder = currentFirstResponder().lock();
    if (!responder || !responder->isDescendant(this))
        return true;
    return responder->resignFirstResponder() || !responder->isFirstResponder();
}

void View::setNeedsDisplay()
{
    d->repaint();
}

bool View::becomeFirstResponder()
{
    if (!canBecomeFirstResponder())
        return false;
    if (isFirstResponder())
        return true;
    // The current responder has to give way first; if it refuses, it stays and this view gets
    // nothing.
    if (auto current = currentFirstResponder().lock(); current && !current->resignFirstResponder())
        return false;
    setFirstResponderFlag(true);
    return true;
}

bool View::resignFirstResponder()
{
    setFirstResponderFlag(false);
    return true;
}

bool View::isFirstResponder() const
{
    return currentFirstResponder().lock().get() == this;
}

std::shared_ptr<View> View::firstResponder()
{
    return currentFirstResponder().lock();
}

void View::setFirstResponderFlag(bool isFirst)
{
    // Clears the role only if this view holds it, so resigning cannot take it from another view.
    if (isFirst)
        currentFirstResponder() = weak_from_this();
    else if (isFirstResponder())
        currentFirstResponder().reset();
}

bool View::canBecomeFocused() const
{
    // A label's tap belongs to the view it labels, which is the stop.
    if (labelledView())
        return false;
    return std::any_of(d->recognizers.begin(), d->recognizers.end(), [](const auto& recognizer) { return recognizer->isEnabled(); });
}

bool View::accessibilityActivate()
{
    for (const auto& recognizer : d->recognizers) {
        if (recognizer->isEnabled()) {
            // The action may remove the recognizer from the list, so it is held here, and the loop
            // is left straight after it has run.
            const auto keep = recognizer;
            keep->recognize();
            return true;
        }
    }
    return false;
}

std::string View::accessibilityLabel() const
{
    // A label that was set wins, even an empty one. Next comes the view's own content, and last
    // the words of the labels attached to it.
    if (d->accessibilityLabel)
        return *d->accessibilityLabel;
    if (std::string shown = defaultAccessibilityLabel(); !shown.empty())
        return shown;
    std::string words;
    for (const auto& weakLabel : d->labels) {
        const auto label = weakLabel.lock();
        const std::string said = label ? label->accessibilityLabel() : std::string();
        // A space goes only between two non-empty parts: "Name", "" and "required" give "Name
        // required".
        words += (words.empty() || said.empty() ? "" : " ") + said;
    }
    return words;
}

void View::setAccessibilityLabel(std::optional<std::string> label)
{
    d->accessibilityLabel = std::move(label);
    AccessibleView::nameChanged(*this);
}

AccessibilityRole View::accessibilityRole() const
{
    // An explicit role comes first, then announcing, and only then the default from the subclass.
    if (!d->accessibilityRole && d->accessibilityAnnounces)
        return AccessibilityRole::notification;
    return d->accessibilityRole.value_or(defaultAccessibilityRole());
}

void View::setAccessibilityRole(std::optional<AccessibilityRole> role)
{
    d->accessibilityRole = role;
}

AccessibilityRole View::defaultAccessibilityRole() const
{
    return canBecomeFocused() ? AccessibilityRole::button : AccessibilityRole::group;
}

bool View::isAccessibilityChecked() const
{
    return d->accessibilityChecked;
}

void View::setAccessibilityChecked(bool checked)
{
    if (std::exchange(d->accessibilityChecked, checked) != checked)
        AccessibleView::checkedChanged(*this);
}

bool View::isAccessibilitySelected() const
{
    return d->accessibilitySelected.value_or(false);
}

void View::setAccessibilitySelected(bool selected)
{
    // Unset counts as false here. A first call with false therefore reports no change, but from
    // then on showsAccessibilityChoice is true.
    if (std::exchange(d->accessibilitySelected, selected).value_or(false) != selected)
        AccessibleView::chosenChanged(*this);
}

bool View::showsAccessibilityChoice() const
{
    return d->accessibilitySelected.has_value();
}

std::string View::accessibilityDescription() const
{
    return d->accessibilityDescription;
}

void View::setAccessibilityDescription(std::string description)
{
    d->accessibilityDescription = std::move(description);
    AccessibleView::mayHaveChanged();
}

std::string View::accessibilityValue() const
{
    return d->accessibilityValue;
}

void View::setAccessibilityValue(std::string value)
{
    if (value == d->accessibilityValue)
        return;
    d->accessibilityValue = std::move(value);
    AccessibleView::valueChanged(*this);
}

bool View::accessibilityAnnounces() const
{
    return d->accessibilityAnnounces;
}

void View::setAccessibilityAnnounces(bool announces)
{
    d->accessibilityAnnounces = announces;
    AccessibleView::mayHaveChanged();
}

bool View::accessibilityElementsHidden() const
{
    return d->accessibilityElementsHidden;
}

void View::setAccessibilityElementsHidden(bool hidden)
{
    d->accessibilityElementsHidden = hidden;
    AccessibleView::mayHaveChanged();
}

bool View::accessibilityHidesCovered() const
{
    return d->accessibilityHidesCovered;
}

void View::setAccessibilityHidesCovered(bool hides)
{
    d->accessibilityHidesCovered = hides;
    AccessibleView::mayHaveChanged();
}

std::shared_ptr<View> View::escapeControl() const
{
    return d->escapeControl.lock();
}

void View::setEscapeControl(const std::shared_ptr<View>& control)
{
    d->escapeControl = control;
}

void View::attachLabel(const std::shared_ptr<View>& label)
{
    // The label must not be null. This link is also what keeps the label from becoming a focus
    // stop of its own once it has the tap recognizer below.
    label->d->labelled = weak_from_this();
    d->labels.push_back(label);
    auto tap = std::make_shared<TapGestureRecognizer>();
    // The view is captured weakly because the label may outlive it; a tap then does nothing.
    tap->addTarget(label, "tapLabelled", [weakView = weak_from_this()](TapGestureRecognizer&) {
        if (const auto view = weakView.lock())
            view->accessibilityActivate();
    });
    label->setUserInteractionEnabled(true);
    label->addGestureRecognizer(tap);
}

View* View::labelledView() const
{
    // The pointer is not held by anything here, so it should be used at once and not stored.
    return d->labelled.lock().get();
}

std::string View::defaultAccessibilityLabel() const
{
    const AccessibilityRole role = accessibilityRole();
    // Only these views are named by the text inside them. Others give an empty string, which sends
    // accessibilityLabel on to the attached labels.
    const bool readsItsContent = canBecomeFocused() || role == AccessibilityRole::row || role == AccessibilityRole::checkBox
        || role == AccessibilityRole::radioButton || role == AccessibilityRole::notification;
    return readsItsContent ? AccessibleView::visibleText(*this) : std::string();
}

void View::touchesBegan()
{
    // A touch climbs until some class overrides this, as ToastView does to dismiss itself, or
    // until the root is reached.
    if (d->superview)
        d->superview->touchesBegan();
}

bool View::hasKeyboardFocus() const
{
    return d->widget && d->widget->hasFocus();
}

bool View::takeKeyboardFocus()
{
    // Qt counts a widget as visible only when its ancestors are shown too, so a view inside a
    // hidden one refuses the focus.
    if (!canBecomeFocused() || !d->widget || !d->widget->isVisible())
        return false;
    d->widget->setFocus(Qt::TabFocusReason);
    return true;
}

QWidget* View::widget() const
{
    return d->widget.data();
}

} // namespace tarnwick::platform
