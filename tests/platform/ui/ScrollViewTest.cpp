/*
 * Drives scroll views with simulated fingers, wheel events and a test clock, and checks the
 * resulting offsets, the order of delegate calls and which view keeps a touch. A touch first
 * belongs to the content under the finger; once it becomes a drag, the scroll view takes it over
 * and the content hears a cancellation. After the lift the offset still moves by glide, snap or
 * spring back, so tests run the clock before reading the final value. Programmatic scrolling and
 * the wheel are checked through the same offsets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::Button;
using platform::Control;
using platform::ControlEvent;
using platform::Point;
using platform::Rect;
using platform::ScrollView;
using platform::Size;
using platform::Touch;
using platform::UIEvent;
using platform::View;

namespace {

// Keeps the start and end calls in one ordered list, while offset changes are only counted, since
// their number depends on how many clock steps a glide takes.
class RecordingDelegate : public platform::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView& view) override {
        ++scrolls;
        lastOffset = view.contentOffset();
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("didEndScrollingAnimation"); }

    std::vector<std::string> events;
    int scrolls = 0;
    Point lastOffset;
};

// Writes down the touches it is handed, as the GL view behind the grid would get them.
class TouchRecorder : public View {
public:
    using View::View;
    void touchesBegan(const std::vector<Touch>&, const UIEvent&) override { phases.push_back("began"); }
    void touchesMoved(const std::vector<Touch>&, const UIEvent&) override { phases.push_back("moved"); }
    void touchesEnded(const std::vector<Touch>&, const UIEvent&) override { phases.push_back("ended"); }
    void touchesCancelled(const std::vector<Touch>&, const UIEvent&) override { phases.push_back("cancelled"); }
    std::vector<std::string> phases;
};

// A transparent paging scroll view over another view that passes its touches on unless dragging,
// and always passes on cancellations.
class PassingScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;
    // Weak, as the menu's scroll view holds the GL view: the target may be an ancestor, which
    // holds this view.
    std::weak_ptr<View> target;

    void touchesBegan(const std::vector<Touch>& t, const UIEvent& e) override {
        // The target is served before the base class, so the move that turns the touch into a drag
        // still reaches it; from the next one on isDragging() holds it back.
        if (auto view = target.lock(); view && !isDragging()) view->touchesBegan(t, e);
        ScrollView::touchesBegan(t, e);
    }
    void touchesMoved(const std::vector<Touch>& t, const UIEvent& e) override {
        if (auto view = target.lock(); view && !isDragging()) view->touchesMoved(t, e);
        ScrollView::touchesMoved(t, e);
    }
    void touchesEnded(const std::vector<Touch>& t, const UIEvent& e) override {
        // The order matters here: the base class ends the drag on the lift, so asking isDragging()
        // after it would let the end of a swipe through as an ordinary "ended".
        if (auto view = target.lock(); view && !isDragging()) view->touchesEnded(t, e);
        ScrollView::touchesEnded(t, e);
    }
    void touchesCancelled(const std::vector<Touch>& t, const UIEvent& e) override {
        // There is no isDragging() check, because a drag is itself a reason for the cancellation;
        // with the check the target would keep a touch that began and never finished.
        if (auto view = target.lock()) view->touchesCancelled(t, e);
        ScrollView::touchesCancelled(t, e);
    }
};

class ScrollViewTest : public UITestFixture {
protected:
    // Four 320-point pages.
    std::shared_ptr<ScrollView> makePager() {
        auto pager = std::make_shared<ScrollView>(Rect::make(0, 0, 320, 480));
        // Content as high as the view leaves only the horizontal axis to scroll, up to 1280 - 320
        // = 960.
        pager->setContentSize({1280, 480});
        pager->setPagingEnabled(true);
        pager->setDelegate(delegate);
        window->addSubview(pager);
        return pager;
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(ScrollViewTest, PagingSettlesOnTheNearestPageOrTheNextOneAfterAFlick) {
    // Distance decides when the finger is slow and speed when it is quick. At 0.1 seconds a step
    // the drags run at 100 and 200 points per second, and half a page, 160 points, separates them.
    // The flick covers 60 points in 0.05 seconds, 1200 points per second, and goes on although it
    // is short. The last one covers 310 points in 0.02 seconds and must still stop at the next
    // page.
    struct Case {
        const char* name;
        float dragBy;          // finger travel to the left, points
        double secondsPerStep; // 10 steps
        float expectedOffset;
    } cases[] = {
        {"slow short drag springs back", 100, 0.1, 0},
        {"slow long drag goes on", 200, 0.1, 320},
        {"quick short flick goes on", 60, 0.005, 320},
        {"a flick never skips a page", 310, 0.002, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pager = makePager();
        touches.drag({250, 200}, {250 - c.dragBy, 200}, 10, c.secondsPerStep);
        EXPECT_FALSE(pager->isDragging());
        // A little more than the snap takes, so that its last step has surely run.
        runFor(ScrollView::snapDuration + 0.05);
        EXPECT_FLOAT_EQ(pager->contentOffset().x, c.expectedOffset);
        EXPECT_FLOAT_EQ(pager->contentOffset().y, 0);  // no vertical content: the axis stays put
        EXPECT_FALSE(pager->isDecelerating());
        pager->removeFromSuperview();
    }
}

TEST_F(ScrollViewTest, DelegateHearsTheDragAndTheGlideInOrder) {
    auto pager = makePager();
    touches.drag({250, 200}, {50, 200}, 10, 0.1);
    int scrollsDuringDrag = delegate->scrolls;
    EXPECT_GT(scrollsDuringDrag, 0);
    runFor(1);
    // With paging on, even a slow release counts as decelerating, since the snap to the page is
    // reported as a glide.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"willBeginDragging", "didEndDragging decelerating",
                                                          "willBeginDecelerating", "didEndDecelerating"}));
    EXPECT_GT(delegate->scrolls, scrollsDuringDrag);  // every step of the glide reported
    // The finger went 200 points, more than half a page, so the snap ends on the second page.
    EXPECT_EQ(delegate->lastOffset, (Point{320, 0}));
}

TEST_F(ScrollViewTest, DraggingPastTheEdgeResistsAndSpringsBack) {
    auto pager = makePager();
    // Without paging the way back to 0 can only come from the edge, not from a snap to a page.
    pager->setPagingEnabled(false);
    std::uintptr_t id = touches.down({100, 200});
    clock.advance(0.1);
    touches.move(id, {140, 200});
    clock.advance(0.1);
    touches.move(id, {200, 200});  // 100 points to the right of the start, past the left edge
    // The drag starts at the first move (40 points on); past the edge the content then follows at
    // half the finger's pace.
    EXPECT_FLOAT_EQ(pager->contentOffset().x, -30);
    // The finger rests before it lifts, so the spring back is seen without a flick mixed in.
    clock.advance(0.5);
    touches.up(id, {200, 200});
    runFor(ScrollView::snapDuration + 0.05);
    EXPECT_FLOAT_EQ(pager->contentOffset().x, 0);
}

TEST_F(ScrollViewTest, FreeScrollingGlidesAndStopsInsideTheContent) {
    auto pager = makePager();
    pager->setPagingEnabled(false);
    touches.drag({300, 200}, {200, 200}, 10, 0.01);  // 1000 points per second
    float released = pager->contentOffset().x;
    runFor(0.2);
    float gliding = pager->contentOffset().x;
    EXPECT_GT(gliding, released);
    EXPECT_TRUE(pager->isDecelerating());
    runFor(4);
    EXPECT_FALSE(pager->isDecelerating());
    // The release near 100 plus a glide of about 500 ends near 600, well short of the maximum of
    // 960, so the edge does not cut short the distance measured next.
    EXPECT_LE(pager->contentOffset().x, pager->maximumContentOffset().x);
    // v/rate: about 500 points beyond the release point, less the tail below the stop speed.
    EXPECT_NEAR(pager->contentOffset().x - released, 1000.0f / ScrollView::decelerationRate, 10);
}

TEST_F(ScrollViewTest, ButtonInsideGetsATapButIsCancelledWhenADragStarts) {
    auto pager = makePager();
    auto button = std::make_shared<Button>(Rect::make(100, 100, 100, 60));
    pager->addSubview(button);
    int presses = 0, cancels = 0;
    button->addAction([&](Control&) { ++presses; }, ControlEvent::TouchUpInside);
    button->addAction([&](Control&) { ++cancels; }, ControlEvent::TouchCancel);

    touches.tap({150, 130});
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(pager->contentOffset().x, 0);

    std::uintptr_t id = touches.down({150, 130});
    EXPECT_TRUE(button->isHighlighted());
    clock.advance(0.05);
    touches.move(id, {145, 131});  // within the pan distance: still the button's
    EXPECT_TRUE(button->isHighlighted());
    clock.advance(0.05);
    // 50 points to the left is clearly a drag along the scrolling axis: the scroll view takes the
    // touch and the button gets TouchCancel, once, in place of a press.
    touches.move(id, {100, 130});
    EXPECT_TRUE(pager->isDragging());
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(cancels, 1);
    touches.up(id, {100, 130});
    EXPECT_EQ(presses, 1);  // the lift after a drag is not a press
}

TEST_F(ScrollViewTest, CrosswiseDragStaysWithTheContent) {
    auto pager = makePager();  // scrolls horizontally only
    // High enough, from y 100 to 300, that the finger is still over the button after moving down
    // to y 200.
    auto button = std::make_shared<Button>(Rect::make(100, 100, 100, 200));
    pager->addSubview(button);
    int cancels = 0;
    button->addAction([&](Control&) { ++cancels; }, ControlEvent::TouchCancel);
    std::uintptr_t id = touches.down({150, 120});
    clock.advance(0.05);
    // 80 points straight down, far enough to be a drag, but on an axis with nothing to scroll, so
    // the touch is not taken from the button.
    touches.move(id, {150, 200});
    EXPECT_FALSE(pager->isDragging());
    EXPECT_EQ(cancels, 0);
    touches.up(id, {150, 200});
}

TEST_F(ScrollViewTest, PassingSubclassForwardsTapsAndEndsSwipesAsCancelled) {
    auto behind = std::make_shared<TouchRecorder>(Rect::make(0, 0, 320, 480));
    window->addSubview(behind);
    auto grid = std::make_shared<PassingScrollView>(Rect::make(0, 0, 320, 480));
    grid->setContentSize({960, 480});
    grid->setPagingEnabled(true);
    grid->target = behind;
    // The recorder is both the grid's superview and its target, the ancestor case for which the
    // target is held weakly.
    behind->addSubview(grid);

    touches.tap({100, 100});
    // Exactly one pair: the grid hands the touches on itself, and the recorder must not hear them
    // a second time as the grid's superview.
    EXPECT_EQ(behind->phases, (std::vector<std::string>{"began", "ended"}));
    behind->phases.clear();

    touches.drag({300, 100}, {100, 100}, 10, 0.05);
    // Stops the test here if too little was recorded, as front() and back() on an empty vector are
    // undefined. The number of moves between them is left open.
    ASSERT_GE(behind->phases.size(), 2u);
    EXPECT_EQ(behind->phases.front(), "began");
    EXPECT_EQ(behind->phases.back(), "cancelled");
    EXPECT_EQ(std::count(behind->phases.begin(), behind->phases.end(), "ended"), 0);
    runFor(1);
    EXPECT_FLOAT_EQ(grid->contentOffset().x, 320);
}

TEST_F(ScrollViewTest, AnimatedOffsetStepsToTheTargetAndAJumpStopsIt) {
    auto pager = makePager();
    pager->setContentOffset({640, 0}, true);
    runFor(ScrollView::snapDuration / 2);
    float midway = pager->contentOffset().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 640);
    // Together with the first half this makes one and a half durations, enough to finish.
    runFor(ScrollView::snapDuration);
    EXPECT_FLOAT_EQ(pager->contentOffset().x, 640);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"didEndScrollingAnimation"}));

    delegate->events.clear();
    pager->setContentOffset({0, 0}, true);
    runFor(0.05);
    // A jump without animation, to an offset that is neither the start (640) nor the target (0) of
    // the running animation; still finding 320 a second later shows that the animation no longer
    // writes the offset.
    pager->setContentOffset({320, 0});
    runFor(1);
    EXPECT_FLOAT_EQ(pager->contentOffset().x, 320);
    EXPECT_TRUE(delegate->events.empty());  // the interrupted animation never reports its end
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesOnlyAsFarAsNeeded) {
    auto bar = std::make_shared<ScrollView>(Rect::make(0, 0, 320, 60));
    bar->setContentSize({1000, 60});
    window->addSubview(bar);
    bar->scrollRectToVisible(Rect::make(400, 0, 60, 60), false);
    // The far edge of the rectangle is brought just to the far edge of the view: 400 + 60 - 320 =
    // 140.
    EXPECT_FLOAT_EQ(bar->contentOffset().x, 140);
    // At offset 140 the view shows 140 to 460, which holds 200 to 260 already.
    bar->scrollRectToVisible(Rect::make(200, 0, 60, 60), false);  // already visible
    EXPECT_FLOAT_EQ(bar->contentOffset().x, 140);
    bar->scrollRectToVisible(Rect::make(980, 0, 60, 60), false);  // beyond the content: clamped
    // Showing the whole rectangle would take 980 + 60 - 320 = 720, but the content ends at 1000 -
    // 320 = 680.
    EXPECT_FLOAT_EQ(bar->contentOffset().x, 680);
}

namespace {

using ScrollViewWheel = UITestFixture;

// The wheel over a scroll view scrolls that scroll view and no other.
TEST_F(ScrollViewWheel, TheWheelScrollsTheScrollViewUnderThePointer) {
    struct Case {
        const char* name;
        Size content;
        bool paging;
        Point steps;
        Point expected;
    };
    // The view is 200 × 200, so a page is 200 points and the furthest offset is the content size
    // less 200: the 230 high list can move only 30, whatever the number of notches. Negative steps
    // raise the offset, and content that is only wider than the view turns vertical steps into
    // horizontal scrolling.
    const Case cases[] = {
        {"a list: a notch towards the user shows what lies below", {200, 1000}, false, {0, -1}, {0, ScrollView::wheelStep}},
        {"a list at its top does not go above it", {200, 1000}, false, {0, 3}, {0, 0}},
        {"a strip takes the plain wheel sideways", {1000, 200}, false, {0, -2}, {2 * ScrollView::wheelStep, 0}},
        {"paging goes one page a notch", {600, 200}, true, {0, -1}, {200, 0}},
        {"a list near its end stops there", {200, 230}, false, {0, -5}, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_shared<ScrollView>(Rect::make(50, 50, 200, 200));
        list->setContentSize(c.content);
        list->setPagingEnabled(c.paging);
        // Lies just below the list and has content to scroll, so it would show a wheel event that
        // went astray; the pointer at (150, 150) is inside the first list only.
        auto other = std::make_shared<ScrollView>(Rect::make(50, 260, 200, 200));
        other->setContentSize({200, 1000});
        window->addSubview(list);
        window->addSubview(other);
        window->sendGestureEvent({platform::GestureKind::Scroll, 0, {150, 150}, c.steps});
        runFor(ScrollView::snapDuration);
        EXPECT_EQ(list->contentOffset(), c.expected);
        EXPECT_EQ(other->contentOffset(), Point{});
        list->removeFromSuperview();
        other->removeFromSuperview();
    }
}

} // namespace
