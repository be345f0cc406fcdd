/*
 * Exercises the view tree itself: hit testing, gesture delivery, coordinate conversion,
 * autoresizing, layout passes and the rules for adding subviews. The hit and gesture tests go
 * through the fixture's window, while the plain TEST cases build trees without a window and use a
 * parent view as the reference. Much of it rests on the same geometry: a subview is placed by its
 * frame, turned or scaled about its centre by its transform, and shifted by the origin of its
 * superview's bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/View.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::AffineTransform;
using platform::Autoresizing;
using platform::Point;
using platform::Rect;
using platform::View;

namespace {

std::shared_ptr<View> makeView(Rect frame) { return std::make_shared<View>(frame); }

// Compares origin and size within a tolerance, since transforms and proportional shares leave
// float rounding behind. A failure is reported at the lines below, not at the caller, so looping
// callers need a SCOPED_TRACE to tell their cases apart.
void expectRectNear(Rect actual, Rect expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance);
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

// Counts layout passes, which makes it visible whether a pass was skipped, put off or run twice.
class LayoutCounter : public View {
public:
    using View::View;
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
};

} // namespace

class ViewHitTest : public UITestFixture {};

// The views that must be passed over all lie in front of back, so a point on one of them has to
// fall through to back rather than give no view.
TEST_F(ViewHitTest, FollowsTransformsAndSkipsViewsThatTakeNoTouches) {
    auto back = makeView(Rect::make(0, 0, 320, 480));
    window->addSubview(back);
    // 100 × 20 bar centred at (160, 240), turned a quarter: it covers x 150..170, y 190..290.
    auto turned = makeView(Rect::make(110, 230, 100, 20));
    turned->setTransform(AffineTransform::makeRotation(float(std::numbers::pi / 2)));
    back->addSubview(turned);
    auto hidden = makeView(Rect::make(0, 0, 50, 50));
    hidden->setHidden(true);
    back->addSubview(hidden);
    auto clear = makeView(Rect::make(0, 60, 50, 50));
    clear->setAlpha(0.005f);
    back->addSubview(clear);
    auto inert = makeView(Rect::make(0, 120, 50, 50));
    inert->setUserInteractionEnabled(false);
    back->addSubview(inert);
    auto child = makeView(Rect::make(0, 0, 10, 10));
    inert->addSubview(child);  // inside a view that takes no touches: never reached

    struct Case {
        Point at;
        // Null stands for a point that hits nothing, not even the window.
        std::shared_ptr<View> expected;
    } cases[] = {
        {{160, 200}, turned},  // inside the turned bar, outside its untransformed frame
        {{120, 240}, back},    // inside the untransformed frame only
        {{25, 25}, back},      // hidden
        {{25, 85}, back},      // alpha below 0.01
        {{5, 125}, back},      // interaction off, and its child with it
        {{400, 10}, nullptr},  // outside the window
    };
    // The message adds the point, because the line number is the same for every row of the table.
    for (const Case& c : cases) {
        EXPECT_EQ(window->hitTest(c.at), c.expected) << "at (" << c.at.x << ", " << c.at.y << ")";
    }
}

TEST_F(ViewHitTest, FrontmostSubviewWinsAndReorderingChangesIt) {
    auto first = makeView(Rect::make(0, 0, 100, 100));
    auto second = makeView(Rect::make(50, 50, 100, 100));
    window->addSubview(first);
    window->addSubview(second);
    // The point lies in the overlap, x and y 50 to 100, so only the order of the subviews decides;
    // the one added last is in front.
    EXPECT_EQ(window->hitTest({75, 75}), second);
    window->bringSubviewToFront(*first);
    EXPECT_EQ(window->hitTest({75, 75}), first);
    window->sendSubviewToBack(*first);
    EXPECT_EQ(window->hitTest({75, 75}), second);
    auto third = makeView(Rect::make(60, 60, 10, 10));
    window->insertSubviewBelow(third, *second);
    // After sendSubviewToBack the order is first, second; inserting below second makes it first,
    // third, second. Third covers (65, 65) too but lies behind second, so the hit does not change.
    EXPECT_EQ(window->subviews()[1], third);
    EXPECT_EQ(window->hitTest({65, 65}), second);
    third->removeFromSuperview();
    EXPECT_EQ(third->superview(), nullptr);
    EXPECT_EQ(window->subviews().size(), 2u);
}

TEST_F(ViewHitTest, ScrolledBoundsMoveTheSubviews) {
    auto container = makeView(Rect::make(0, 0, 100, 100));
    window->addSubview(container);
    auto item = makeView(Rect::make(150, 0, 50, 50));
    container->addSubview(item);
    container->setBounds(Rect::make(120, 0, 100, 100));  // the content moved 120 to the left
    // The item's x of 150 less the bounds origin of 120 puts it at 30 to 80 in the window, so x =
    // 40 hits it even though its own frame was never touched.
    EXPECT_EQ(window->hitTest({40, 10}), item);
    // A null view stands for the window's coordinates.
    EXPECT_EQ(item->convertPointToView({0, 0}, nullptr), (Point{30, 0}));
}

namespace {

// Takes any gesture it is offered and multiplies the values into zoom, so a gesture delivered
// twice or by mistake would show in the product.
class PinchTaker : public View {
public:
    using View::View;
    bool handleGesture(const platform::GestureEvent& gesture) override {
        zoom *= gesture.value;
        // Returning true marks the gesture as taken.
        return true;
    }
    float zoom = 1;
};

} // namespace

TEST_F(ViewHitTest, GesturesGoToTheViewUnderThePointerOrTheNearestAncestorTakingThem) {
    auto taker = std::make_shared<PinchTaker>(Rect::make(0, 0, 200, 200));
    window->addSubview(taker);
    auto plain = makeView(Rect::make(50, 50, 50, 50));
    taker->addSubview(plain);
    // The plain child lies under the pointer but does not take the gesture, so it climbs to the
    // taker.
    window->sendGestureEvent({platform::GestureKind::Pinch, 1.1f, {60, 60}});  // on the plain child
    window->sendGestureEvent({platform::GestureKind::Pinch, 2.0f, {300, 300}});  // outside the taker
    // Had the second pinch reached the taker as well, the zoom would be 2.2.
    EXPECT_FLOAT_EQ(taker->zoom, 1.1f);
}

// A view that builds its parts in its constructor, before anything owns it.
class Composite : public View {
public:
    // No shared_ptr manages the object while its constructor runs, so the part cannot yet be given
    // a reference to its superview. It is still stored as a subview, and the link has to be made
    // up for later.
    Composite() : View(Rect::make(0, 0, 100, 40)) {
        part = std::make_shared<View>(Rect::make(10, 5, 20, 20));
        addSubview(part);
    }
    std::shared_ptr<View> part;
};

TEST(ViewHierarchy, PartsAddedInAConstructorLearnTheirSuperviewOnceItIsAdded) {
    auto parent = std::make_shared<View>(Rect::make(0, 0, 300, 300));
    auto composite = std::make_shared<Composite>();
    // Changing the frame does not supply the missing link, as the next check shows; being added to
    // a parent does.
    composite->setFrame(Rect::make(50, 100, 100, 40));
    EXPECT_EQ(composite->part->superview(), nullptr) << "nothing owned the composite while it was built";
    parent->addSubview(composite);
    EXPECT_EQ(composite->part->superview(), composite);
    // The frame origins add up: 50 + 10 = 60 and 100 + 5 = 105.
    EXPECT_EQ(composite->part->convertPointToView({0, 0}, parent.get()), (Point{60, 105}));
}

TEST(ViewConversion, RoundTripsThroughScaledAndRotatedAncestors) {
    auto root = std::make_shared<View>(Rect::make(0, 0, 400, 400));
    auto scaled = std::make_shared<View>(Rect::make(100, 100, 100, 100));
    scaled->setTransform(AffineTransform::makeScale(2, 2));
    root->addSubview(scaled);
    auto inner = std::make_shared<View>(Rect::make(10, 20, 30, 30));
    inner->setTransform(AffineTransform::makeRotation(0.3f));
    scaled->addSubview(inner);

    // The scaled view's origin lies 50 points up and left of its frame's before scaling.
    Point topLeft = scaled->convertPointToView({0, 0}, root.get());
    EXPECT_NEAR(topLeft.x, 50, 1e-3);
    EXPECT_NEAR(topLeft.y, 50, 1e-3);
    // Two opposite corners and a point off the diagonal, so that swapped axes or a wrong sign in
    // the inverse would show.
    for (Point p : {Point{0, 0}, Point{5, 25}, Point{30, 30}}) {
        Point there = inner->convertPointToView(p, root.get());
        Point back = inner->convertPointFromView(there, root.get());
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // Starts at the scaled corner (50, 50), and its sides of 10 double to 20.
    Rect box = scaled->convertRectToView(Rect::make(0, 0, 10, 10), root.get());
    expectRectNear(box, Rect::make(50, 50, 20, 20));
}

TEST(ViewAutoresizing, SuperviewResizeAppliesEachMask) {
    // A 300 × 200 parent with a child at (50, 40, 100, 60) grows to 400 × 300.
    struct Case {
        const char* name;
        // Autoresizing flags combined with |. The parts named here share the parent's change, and
        // the others keep their length.
        unsigned mask;
        Rect expected;
    } cases[] = {
        {"none", Autoresizing::None, Rect::make(50, 40, 100, 60)},
        {"width", Autoresizing::FlexibleWidth, Rect::make(50, 40, 200, 60)},
        {"height", Autoresizing::FlexibleHeight, Rect::make(50, 40, 100, 160)},
        {"left margin", Autoresizing::FlexibleLeftMargin, Rect::make(150, 40, 100, 60)},
        {"bottom margin", Autoresizing::FlexibleBottomMargin, Rect::make(50, 40, 100, 60)},
        {"top margin", Autoresizing::FlexibleTopMargin, Rect::make(50, 140, 100, 60)},
        // Both margins share the change in proportion to their lengths (50 and 150): centred stays centred.
        {"both margins", Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin,
         Rect::make(75, 40, 100, 60)},
        // Width and right margin (100 and 150) take 40 and 60 of the 100.
        {"width and right", Autoresizing::FlexibleWidth | Autoresizing::FlexibleRightMargin,
         Rect::make(50, 40, 140, 60)},
        {"size", Autoresizing::FlexibleSize, Rect::make(50, 40, 200, 160)},
    };
    for (const Case& c : cases) {
        // Built anew for each mask, since a resize changes the child's frame and would spoil the
        // starting point of the next case.
        auto parent = std::make_shared<View>(Rect::make(0, 0, 300, 200));
        auto child = std::make_shared<View>(Rect::make(50, 40, 100, 60));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // Mask and parent have to be in place by now: setting the parent's frame is what applies
        // the mask, here with 100 more in each direction.
        parent->setFrame(Rect::make(0, 0, 400, 300));
        SCOPED_TRACE(c.name);
        expectRectNear(child->frame(), c.expected);
    }
}

TEST(ViewAutoresizing, ResizingReachesGrandchildrenAndMarksLayout) {
    auto parent = std::make_shared<View>(Rect::make(0, 0, 300, 200));
    auto child = std::make_shared<LayoutCounter>(Rect::make(0, 0, 300, 200));
    child->setAutoresizingMask(Autoresizing::FlexibleSize);
    auto grandchild = std::make_shared<View>(Rect::make(280, 0, 20, 20));
    grandchild->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    parent->addSubview(child);
    child->addSubview(grandchild);
    // Works off the layout still pending from building the tree, so that the count taken next is a
    // steady baseline.
    parent->layoutIfNeeded();
    int before = child->layouts;

    parent->setFrame(Rect::make(0, 0, 500, 200));
    // Frames change at once down the tree: the child grows by 200 to 500, and the grandchild's
    // left margin takes the same 200, from 280 to 480. Only the layoutSubviews call is put off.
    expectRectNear(grandchild->frame(), Rect::make(480, 0, 20, 20));
    EXPECT_EQ(child->layouts, before);  // layout waits for the next pass
    parent->layoutIfNeeded();
    EXPECT_EQ(child->layouts, before + 1);
    parent->layoutIfNeeded();
    EXPECT_EQ(child->layouts, before + 1);  // nothing changed since
    // Moving without resizing needs no layout.
    child->setCenter({10, 10});
    parent->layoutIfNeeded();
    EXPECT_EQ(child->layouts, before + 1);
}

// Adding an ancestor to its own descendant, or a view to itself, must leave the tree as it was;
// otherwise a walk along superviews or subviews would never end.
TEST(ViewHierarchy, RefusesCyclesAndFindsTags) {
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    a->addSubview(b);
    b->addSubview(a);  // would make a loop
    EXPECT_EQ(a->superview(), nullptr);
    a->addSubview(a);
    // Still just b: the attempt to add a to itself left no entry.
    EXPECT_EQ(a->subviews().size(), 1u);
    b->setTag(7);
    EXPECT_EQ(a->viewWithTag(7), b);
    EXPECT_EQ(a->viewWithTag(8), nullptr);
    // The tree hangs in no window, so there is none to find on the way up.
    EXPECT_EQ(b->window(), nullptr);
}
