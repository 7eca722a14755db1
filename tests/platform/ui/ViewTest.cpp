/*
 * Checks the view tree against the Qt widgets beneath it: parents, stacking, geometry, lifetime,
 * hit testing and layout. RecordingView notes superview changes, layout passes and touches. Layout
 * is deferred: a marked view waits for a pass on the main queue, which the tests drive with
 * VirtualTime, unless layoutIfNeeded runs it at once. Tests that count passes therefore create a
 * clock and run it until idle.
 */
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnwick::platform;

namespace {

std::shared_ptr<View> makeView(double x, double y, double w, double h)
{
    return std::make_shared<View>(Rect(x, y, w, h));
}

class RecordingView : public View {
public:
    using View::View;
    // Stores the superview as it is at the moment of the callback, which is null after a removal.
    void didMoveToSuperview() override { moves.push_back(superview()); }
    void layoutSubviews() override { ++layouts; }
    void touchesBegan() override { ++touches; }
    std::vector<View*> moves;
    int layouts = 0;
    int touches = 0;
};

TEST(View, AddSubviewMovesTheViewFromItsOldSuperview)
{
    auto first = makeView(0, 0, 100, 100);
    auto second = makeView(0, 0, 100, 100);
    auto label = std::make_shared<RecordingView>(Rect(10, 10, 20, 20));

    first->addSubview(label);
    second->addSubview(label);

    EXPECT_TRUE(first->subviews().empty());
    ASSERT_EQ(second->subviews().size(), 1u);
    EXPECT_EQ(label->superview(), second.get());
    EXPECT_EQ(label->widget()->parentWidget(), second->widget());
    // Exactly two entries: a move from one parent to another is reported once, with no null in
    // between.
    EXPECT_EQ(label->moves, (std::vector<View*> { first.get(), second.get() }));

    label->removeFromSuperview();
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_EQ(label->widget()->parentWidget(), nullptr);
    EXPECT_EQ(label->moves.back(), nullptr);
}

TEST(View, ViewsDieInAnyOrderWithoutTouchingFreedWidgets)
{
    // Parent first, while someone else still holds the child: the child keeps a working widget.
    auto child = makeView(1, 2, 3, 4);
    {
        auto parent = makeView(0, 0, 50, 50);
        parent->addSubview(child);
        auto grandchild = makeView(0, 0, 1, 1);
        // At the end of this block the parent goes while the child is still held outside. A
        // QWidget deletes its child widgets, so the child's widget has to be detached before the
        // parent's is destroyed; the grandchild lives on through the child.
        child->addSubview(grandchild);
    }
    EXPECT_EQ(child->superview(), nullptr);
    ASSERT_NE(child->widget(), nullptr);
    EXPECT_EQ(child->widget()->parentWidget(), nullptr);
    ASSERT_EQ(child->subviews().size(), 1u);
    EXPECT_EQ(child->subviews()[0]->widget()->parentWidget(), child->widget());

    // Child first: removed and dropped while the parent lives on.
    auto parent = makeView(0, 0, 50, 50);
    parent->addSubview(child);
    child->removeFromSuperview();
    child.reset();
    EXPECT_TRUE(parent->subviews().empty());
    // findChildren searches the whole subtree, so a widget left behind by the dropped child would
    // be found.
    EXPECT_TRUE(parent->widget()->findChildren<QWidget*>().empty());

    // A whole tree dropped at once, with a layer someone still holds.
    std::shared_ptr<Layer> sublayer = std::make_shared<Layer>();
    {
        auto tree = makeView(0, 0, 10, 10);
        tree->addSubview(makeView(0, 0, 5, 5));
        tree->layer().addSublayer(sublayer);
    }
    // The layer outlives its tree and must have forgotten it, so that the change below does not
    // reach a destroyed owner.
    EXPECT_EQ(sublayer->superlayer(), nullptr);
    sublayer->setCornerRadius(3);
}

TEST(View, SubviewOrderFollowsInsertionAndBringToFront)
{
    auto parent = makeView(0, 0, 100, 100);
    auto a = makeView(0, 0, 100, 100);
    auto b = makeView(0, 0, 100, 100);
    auto c = makeView(0, 0, 100, 100);
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back and the last subview is the front. All three cover the same area, so the
    // hit shows which is on top, and Qt's own stacking has to agree.
    parent->insertSubview(c, 0);
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>> { c, a, b }));
    EXPECT_EQ(parent->hitTest({ 5, 5 }), b.get());
    EXPECT_EQ(parent->widget()->childAt(5, 5), b->widget());

    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<View>> { a, b, c }));
    EXPECT_EQ(parent->hitTest({ 5, 5 }), c.get());
    EXPECT_EQ(parent->widget()->childAt(5, 5), c->widget());
}

TEST(View, HitTestSkipsHiddenTransparentAndNonInteractiveViews)
{
    auto root = makeView(0, 0, 200, 200);
    auto box = makeView(50, 50, 100, 100);
    auto inner = makeView(10, 10, 20, 20);
    root->addSubview(box);
    box->addSubview(inner);

    struct Case {
        const char* name;
        std::function<void()> change;
        Point point;
        View* expected;
    };
    // In root coordinates box covers 50..150 and inner 60..80, so 65 falls in both and 100 in box
    // alone. A hidden or transparent inner lets the hit fall to box, while a box without
    // interaction takes inner out with it and leaves root.
    const std::vector<Case> cases {
        { "deepest view", [] {}, { 65, 65 }, inner.get() },
        { "box outside inner", [] {}, { 100, 100 }, box.get() },
        { "outside everything", [] {}, { 250, 10 }, nullptr },
        { "root only", [] {}, { 10, 10 }, root.get() },
        { "inner hidden", [&] { inner->setHidden(true); }, { 65, 65 }, box.get() },
        { "inner transparent", [&] { inner->setAlpha(0); }, { 65, 65 }, box.get() },
        { "box not interactive", [&] { box->setUserInteractionEnabled(false); }, { 65, 65 }, root.get() },
    };
    for (const auto& c : cases) {
        // Cases change the same views, so each one starts from the visible, interactive state.
        inner->setHidden(false);
        inner->setAlpha(1);
        box->setUserInteractionEnabled(true);
        c.change();
        EXPECT_EQ(root->hitTest(c.point), c.expected) << c.name;
    }
}

TEST(View, ConvertGoesThroughTheCommonRoot)
{
    auto root = makeView(0, 0, 375, 812);
    auto panel = makeView(10, 100, 300, 200);
    auto field = makeView(20, 30, 100, 40);
    auto other = makeView(5, 400, 100, 100);
    root->addSubview(panel);
    panel->addSubview(field);
    root->addSubview(other);

    // Offsets add up on the way to the root: 10 + 20 + 1 = 31 and 100 + 30 + 2 = 132. Going down
    // into other subtracts its origin: 31 - 5 = 26 and 132 - 400 = -268.
    EXPECT_EQ(field->convert({ 1, 2 }, root.get()), (Point { 31, 132 }));
    EXPECT_EQ(field->convert({ 1, 2 }, nullptr), (Point { 31, 132 }));
    EXPECT_EQ(field->convert({ 1, 2 }, other.get()), (Point { 26, -268 }));
    EXPECT_EQ(root->convert({ 31, 132 }, field.get()), (Point { 1, 2 }));
}

TEST(View, FrameMapsOntoTheWidgetAndCenterMovesIt)
{
    auto view = makeView(10.4, 20.6, 100.2, 50);
    EXPECT_EQ(view->frame(), Rect(10.4, 20.6, 100.2, 50));
    // The edges are rounded, not the size: left 10.4 gives 10 and right 110.6 gives 111, hence a
    // width of 101 where 100.2 alone would round to 100. The view keeps its exact frame.
    EXPECT_EQ(view->widget()->geometry(), QRect(10, 21, 101, 50));
    view->setCenter({ 100, 100 });
    // The origin is the centre less half the size: 100 - 50.1 = 49.9 and 100 - 25 = 75.
    EXPECT_EQ(view->frame(), Rect(49.9, 75, 100.2, 50));
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100.2, 50));
}

TEST(View, LayoutPassesRunOnTheMainQueueAndOnDemand)
{
    tarnwick::platform::testing::VirtualTime clock;
    auto root = std::make_shared<RecordingView>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<RecordingView>(Rect(0, 0, 10, 10));
    root->addSubview(child);
    EXPECT_EQ(root->layouts, 0);
    clock->runUntilIdle();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(child->layouts, 1);

    child->setFrame(Rect(0, 0, 20, 20));
    // Runs the child's pass at once and clears its mark, so the later run of the queue finds
    // nothing to do. The root was never marked again and stays at one.
    child->layoutIfNeeded();
    EXPECT_EQ(child->layouts, 2);
    clock->runUntilIdle();
    EXPECT_EQ(child->layouts, 2) << "nothing left to lay out";
    EXPECT_EQ(root->layouts, 1);
}

TEST(View, ViewsMarkedTogetherShareOnePassThatLaysEachTreeOut)
{
    tarnwick::platform::testing::VirtualTime clock;
    auto root = std::make_shared<RecordingView>(Rect(0, 0, 100, 100));
    auto other = std::make_shared<RecordingView>(Rect(0, 0, 100, 100));
    std::vector<std::shared_ptr<RecordingView>> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(std::make_shared<RecordingView>(Rect(0, 0, 10, 10)));
        (i % 2 ? other : root)->addSubview(children.back());
    }
    // Seven views in two separate trees are waiting, yet only one task is queued for them.
    EXPECT_EQ(clock->pendingCount(), 1u);
    clock->runUntilIdle();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(other->layouts, 1);
    for (const auto& child : children)
        EXPECT_EQ(child->layouts, 1);

    // Marked during the pass: laid out by a pass of its own.
    children[0]->setFrame(Rect(0, 0, 30, 30));
    clock->runUntilIdle();
    EXPECT_EQ(children[0]->layouts, 2);
}

TEST(View, APassWhoseQueueIsGoneHandsItsViewsOn)
{
    auto first = std::make_shared<RecordingView>(Rect(0, 0, 10, 10));
    auto second = std::make_shared<RecordingView>(Rect(0, 0, 10, 10));
    {
        tarnwick::platform::testing::VirtualTime gone;
        // The pass is queued on a clock that is destroyed before it runs. The view must not stay
        // marked with no pass to come: marking the second view on the new clock has to bring both
        // along.
        first->setNeedsLayout();
    }
    tarnwick::platform::testing::VirtualTime clock;
    second->setNeedsLayout();
    clock->runUntilIdle();
    EXPECT_EQ(first->layouts, 1);
    EXPECT_EQ(second->layouts, 1);
}

TEST(View, UnhandledTapReachesTouchesBeganUpTheChainOnRelease)
{
    auto root = std::make_shared<RecordingView>(Rect(0, 0, 100, 100));
    auto child = makeView(0, 0, 50, 50);
    root->addSubview(child);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child->widget(), &press);
    // A press alone does nothing. The release follows one point away and still counts as a tap;
    // the plain child does not handle it, so it goes up to the root.
    EXPECT_EQ(root->touches, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(6, 5), QPointF(6, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child->widget(), &release);
    EXPECT_EQ(root->touches, 1);
}

TEST(View, ViewWithTagSearchesTheTree)
{
    auto root = makeView(0, 0, 10, 10);
    auto child = makeView(0, 0, 1, 1);
    child->setTag(7);
    // An untagged sibling comes first, so the search has to go on past a view that does not match.
    root->addSubview(makeView(0, 0, 1, 1));
    root->addSubview(child);
    EXPECT_EQ(root->viewWithTag(7), child);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

} // namespace
