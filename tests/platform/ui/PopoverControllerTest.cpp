/*
 * Shows popovers in a 320 × 480 test window and checks which side of the anchor they take, how
 * touches inside and outside are handled, and when the delegate hears of a dismissal. Each test
 * builds its popover through the fixture, which gives it a fixed content size and a counting
 * delegate. Animated steps need the test clock to be run on before the views have settled.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::PopoverArrowDirection;
using platform::PopoverController;
using platform::Rect;
using platform::Size;

namespace {

class RecordingDelegate : public platform::PopoverControllerDelegate {
public:
    void popoverControllerDidDismissPopover(PopoverController&) override { ++dismissed; }
    int dismissed = 0;
};

class PopoverControllerTest : public UITestFixture {
protected:
    // The content is a bare view controller, so the size under test is the one set here.
    std::shared_ptr<PopoverController> popoverOf(Size size) {
        auto popover = std::make_shared<PopoverController>(std::make_shared<platform::ViewController>());
        popover->setPopoverContentSize(size);
        popover->setDelegate(delegate);
        return popover;
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// The window is 320 × 480: the box goes above its rectangle when it fits, else below, else to
// the right, else to the left, always inside the window with its arrow touching the rectangle.
TEST_F(PopoverControllerTest, TheArrowGoesOnTheSideThatFits) {
    struct Case {
        const char* name;
        Rect anchor;
        Size size;
        PopoverArrowDirection direction;
    };
    // The sides follow from the free space. With the anchor at y 400 a 150 high box fits above; at
    // y 10 it must go below. A 300 high box fits neither above (200 points) nor below (240) an
    // anchor at y 200, so it goes sideways: 270 points are free to the right of the first tall
    // case, only 10 to the right of the second.
    const Case cases[] = {
        {"room above", Rect::make(140, 400, 40, 40), {200, 150}, PopoverArrowDirection::Down},
        {"at the top", Rect::make(140, 10, 40, 40), {200, 150}, PopoverArrowDirection::Up},
        {"tall, at the left", Rect::make(10, 200, 40, 40), {200, 300}, PopoverArrowDirection::Left},
        {"tall, at the right", Rect::make(270, 200, 40, 40), {200, 300}, PopoverArrowDirection::Right},
    };
    const Rect inside = window->bounds().insetBy(PopoverController::windowMargin, PopoverController::windowMargin);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto anchor = std::make_shared<platform::View>(c.anchor);
        window->addSubview(anchor);
        auto popover = popoverOf(c.size);
        ASSERT_TRUE(popover->presentFromRect(anchor->bounds(), *anchor, false));
        EXPECT_EQ(popover->arrowDirection(), c.direction);
        const Rect box = popover->popoverFrame();
        EXPECT_EQ(box.size, c.size);
        EXPECT_TRUE(inside.contains(box.origin) && box.maxX() <= inside.maxX() && box.maxY() <= inside.maxY());
        // Both rectangles are in window coordinates, as the anchor is a direct subview of the
        // window.
        EXPECT_FALSE(box.intersects(c.anchor)) << "the box never covers what it was shown from";
        popover->dismissPopoverAnimated(false);
        anchor->removeFromSuperview();
    }
}

TEST_F(PopoverControllerTest, ATapOutsideClosesItAndTellsTheDelegateATapInsideReachesTheContent) {
    auto anchor = std::make_shared<platform::View>(Rect::make(140, 400, 40, 40));
    window->addSubview(anchor);
    auto popover = popoverOf({200, 150});
    auto button = std::make_shared<platform::Button>(Rect::make(0, 0, 200, 150));
    int pressed = 0;
    button->addAction([&](platform::Control&) { ++pressed; }, platform::ControlEvent::TouchUpInside);
    popover->contentViewController()->view()->addSubview(button);
    ASSERT_TRUE(popover->presentFromRect(anchor->bounds(), *anchor, true));
    EXPECT_FALSE(popover->presentFromRect(anchor->bounds(), *anchor, false)) << "shown once at a time";
    // Lets the animated appearance end before the box is tapped.
    runFor(PopoverController::appearDuration);

    touches.tap(popover->popoverFrame().mid());
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(delegate->dismissed, 0);

    // This point is far above the box, which stands over an anchor at y 400 and is 150 high.
    touches.tap({20, 20});
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(delegate->dismissed, 1);
    // The popover counts as closed at the tap, but its views may stay until the closing animation
    // has run, so the hit test waits for that.
    runFor(PopoverController::appearDuration);
    EXPECT_EQ(window->hitTest({20, 20}), window) << "nothing of it is left over the window";

    // Closed in code, it tells nobody.
    ASSERT_TRUE(popover->presentFromRect(anchor->bounds(), *anchor, false));
    popover->dismissPopoverAnimated(false);
    EXPECT_EQ(delegate->dismissed, 1);
}

TEST_F(PopoverControllerTest, AViewInNoWindowShowsNothing) {
    // Never added to a window, so its rectangle has no place on screen to point the arrow at.
    auto loose = std::make_shared<platform::View>(Rect::make(0, 0, 40, 40));
    auto popover = popoverOf({100, 100});
    EXPECT_FALSE(popover->presentFromRect(loose->bounds(), *loose, false));
    EXPECT_FALSE(popover->isPopoverVisible());
}

} // namespace
