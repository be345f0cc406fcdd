/*
 * Sends made-up touches to controls in a window and checks what they report: which events a button
 * sends, how its states choose a title, when a tap recogniser fires and how a page control steps.
 * Most tests put a view into the fixture's window, tap or drag at window coordinates through the
 * shared touch helper, then compare a log or counter. The event log belongs to the fixture, so
 * tests that loop over cases clear it and take the old button out before the next round.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::Button;
using platform::Control;
using platform::ControlEvent;
using platform::ControlState;
using platform::GestureRecognizer;
using platform::Point;
using platform::Rect;
using platform::View;

class ControlTest : public UITestFixture {
protected:
    // Adds a button covering x 100..180 and y 100..140, so its centre is {140, 120}, where the
    // tests touch it. One action is registered per event, each with its own copy of the event in
    // the lambda, so the log shows which event fired and in what order.
    std::shared_ptr<Button> addButton() {
        auto button = std::make_shared<Button>(Rect::make(100, 100, 80, 40));
        window->addSubview(button);
        for (unsigned event : {unsigned(ControlEvent::TouchDown), unsigned(ControlEvent::TouchUpInside),
                               unsigned(ControlEvent::TouchUpOutside), unsigned(ControlEvent::TouchCancel)})
            button->addAction([this, event](Control&) { events.push_back(event); }, event);
        return button;
    }
    std::vector<unsigned> events;
};

TEST_F(ControlTest, ButtonSendsTheEventOfWhereTheFingerLifts) {
    // The button's lower edge is at y 140. The second case lifts at 120 + 20 + 60 = 200, which is
    // 60 points below it and still counts as inside; the third lifts 260 points below and counts
    // as outside.
    struct Case {
        const char* name;
        Point liftAt;
        unsigned expectedEnd;
    } cases[] = {
        {"on the button", {140, 120}, ControlEvent::TouchUpInside},
        {"just off it, within the margin", {140, 120 + 20 + 60}, ControlEvent::TouchUpInside},
        {"far away", {140, 400}, ControlEvent::TouchUpOutside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto button = addButton();
        std::uintptr_t id = touches.down({140, 120});
        EXPECT_TRUE(button->isHighlighted());
        touches.move(id, c.liftAt);
        touches.up(id, c.liftAt);
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::TouchDown, c.expectedEnd}));
        // Without this the old button would stay in the window under the next case's one, at the
        // same place and writing to the same log.
        button->removeFromSuperview();
    }
}

TEST_F(ControlTest, DisabledButtonLetsTheTouchThroughAndCancelledOneSendsNothing) {
    // Fills the window below the button added next, so a touch that the disabled button lets
    // through has somewhere to land and be counted.
    auto behind = std::make_shared<Button>(Rect::make(0, 0, 320, 480));
    window->addSubview(behind);
    int behindPresses = 0;
    behind->addAction([&](Control&) { ++behindPresses; }, ControlEvent::TouchUpInside);
    auto button = addButton();
    button->setEnabled(false);
    touches.tap({140, 120});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(behindPresses, 1);

    button->setEnabled(true);
    std::uintptr_t id = touches.down({140, 120});
    touches.cancel(id, {140, 120});
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::TouchDown, ControlEvent::TouchCancel}));
    // Still 1 from the earlier tap: a cancelled press gives no TouchUpInside to either button.
    EXPECT_EQ(behindPresses, 1);
}

TEST_F(ControlTest, ButtonStateChoosesTitleAndImageWithNormalAsFallback) {
    Button button(platform::ButtonType::Custom, Rect::make(0, 0, 100, 40));
    button.setTitle("Photo");
    button.setTitle("Video", ControlState::Selected);
    EXPECT_EQ(button.currentTitle(), "Photo");
    button.setHighlighted(true);
    // Highlighted has no title of its own, so the normal one is shown.
    EXPECT_EQ(button.currentTitle(), "Photo");
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "Video");  // selected and highlighted falls back to selected
    button.setEnabled(false);
    // Disabling clears the highlight but keeps the selection. No title was set for the two states
    // together, so the one for Selected is used.
    EXPECT_EQ(button.state(), ControlState::Disabled | ControlState::Selected);
    EXPECT_FALSE(button.isHighlighted());
    EXPECT_EQ(button.currentTitle(), "Video");
}

TEST_F(ControlTest, RemovedActionNoLongerRuns) {
    auto button = addButton();
    int runs = 0;
    // A second action for an event that addButton() already listens to; the returned id names this
    // registration alone.
    int id = button->addAction([&](Control&) { ++runs; }, ControlEvent::TouchUpInside);
    touches.tap({140, 120});
    button->removeAction(id);
    touches.tap({140, 120});
    EXPECT_EQ(runs, 1);
}

TEST_F(ControlTest, TapRecognizerCountsTapsAndTakesTheTouchFromItsView) {
    // In these cases a tap count is recognised when it is a whole multiple of the required number:
    // 2 satisfies both 1 and 2, while 3 does not satisfy 2.
    struct Case {
        int required;
        int tapCount;
        bool recognised;
    } cases[] = {{1, 1, true}, {1, 2, true}, {2, 1, false}, {2, 2, true}, {2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << " required, tap count " << c.tapCount);
        events.clear();
        auto button = addButton();
        auto tap = std::make_shared<platform::TapGestureRecognizer>();
        tap->setNumberOfTapsRequired(c.required);
        int taps = 0;
        // Captures by reference, so the recogniser does not hold the button that holds it; the
        // action must run while this round's locals are alive.
        tap->addAction([&](GestureRecognizer& r) {
            ++taps;
            // The touch at {140, 120} less the button's origin {100, 100}.
            EXPECT_EQ(r.locationInView(button.get()), (Point{40, 20}));
        });
        button->addGestureRecognizer(tap);
        touches.tap({140, 120}, c.tapCount);
        EXPECT_EQ(taps, c.recognised ? 1 : 0);
        // A recognised tap takes the touch away from the button, which sees a cancel in place of
        // the press it would otherwise report.
        unsigned end = c.recognised ? unsigned(ControlEvent::TouchCancel) : unsigned(ControlEvent::TouchUpInside);
        EXPECT_EQ(events, (std::vector<unsigned>{ControlEvent::TouchDown, end}));
        EXPECT_EQ(tap->state(), platform::GestureState::Possible);  // ready for the next tap
        button->removeFromSuperview();
    }
}

TEST_F(ControlTest, TapRecognizerFailsWhenTheFingerWanders) {
    auto view = std::make_shared<View>(Rect::make(0, 0, 320, 480));
    window->addSubview(view);
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    int taps = 0;
    tap->addAction([&](GestureRecognizer&) { ++taps; });
    view->addGestureRecognizer(tap);
    std::uintptr_t id = touches.down({100, 100});
    // One point past the allowed distance. The finger then lifts where it started, so it is the
    // wandering itself that fails the tap, not the place of the lift.
    touches.move(id, {100, 100 + platform::TapGestureRecognizer::allowableMovement + 1});
    touches.up(id, {100, 100});
    EXPECT_EQ(taps, 0);
    touches.tap({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlTest, PageControlStepsTowardsTheTappedSide) {
    // Spans x 60..260 with its middle at 160, so a tap at 250 steps forward and one at 70 steps
    // back.
    auto pages = std::make_shared<platform::PageControl>(Rect::make(60, 440, 200, 20));
    pages->setNumberOfPages(3);
    window->addSubview(pages);
    int changes = 0;
    pages->addAction([&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    touches.tap({250, 450});
    touches.tap({250, 450});
    touches.tap({250, 450});  // already on the last page
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(changes, 2);
    touches.tap({70, 450});
    EXPECT_EQ(pages->currentPage(), 1);
    // Out of range pages are held to the last one: 9 becomes 2. Cutting the number of pages to one
    // then pulls the current page back to 0.
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 2);
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);

    // Dots centred as a row with the margin between them.
    pages->setNumberOfPages(3);
    pages->setIndicatorMargin(5);
    // Three dots 7 wide with two gaps of 5 make a row of 31. Centred on 100, the middle of the 200
    // wide bounds, it runs from 84.5 to 115.5.
    Rect first = pages->dotRect(0, pages->bounds());
    Rect last = pages->dotRect(2, pages->bounds());
    EXPECT_FLOAT_EQ(first.minX(), 100 - (3 * 7 + 2 * 5) / 2.0f);
    EXPECT_FLOAT_EQ(last.maxX(), 100 + (3 * 7 + 2 * 5) / 2.0f);
}
