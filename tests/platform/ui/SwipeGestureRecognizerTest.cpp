/*
 * Checks which drags count as a swipe, judged by length, speed, slant and accepted directions. The
 * recogniser sits on a view covering 320 × 480 points, and its action stores the direction it
 * found, so an empty list means that the drag failed. Time matters here: drags advance the manual
 * clock between moves, which decides whether one is quick enough.
 */
#include <gtest/gtest.h>

#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::GestureState;
using platform::Point;
using platform::SwipeDirection;
using platform::SwipeGestureRecognizer;

namespace {

class SwipeGestureRecognizerTest : public UITestFixture {
protected:
    SwipeGestureRecognizerTest() {
        window->addSubview(area);
        swipe->addAction([this](platform::GestureRecognizer&) { recognized.push_back(swipe->recognizedDirection()); });
        area->addGestureRecognizer(swipe);
    }

    std::shared_ptr<platform::View> area = std::make_shared<platform::View>(platform::Rect::make(0, 0, 320, 480));
    std::shared_ptr<SwipeGestureRecognizer> swipe = std::make_shared<SwipeGestureRecognizer>();
    std::vector<unsigned> recognized;
};

TEST_F(SwipeGestureRecognizerTest, RecognisesOnlyAQuickLongEnoughDragInAnAcceptedDirection) {
    struct Case {
        const char* name;
        unsigned accepted;
        Point by;
        double seconds;
        unsigned expected;  // 0: fails
    };
    // A slant of 30 in 80 still passes, while 80 in 80 favours neither axis and fails although
    // both directions are accepted. Up is a negative y.
    const Case cases[] = {
        {"right", SwipeDirection::Right, {80, 0}, 0.2, SwipeDirection::Right},
        {"right, a little slanted", SwipeDirection::Right, {80, 30}, 0.2, SwipeDirection::Right},
        {"left when only right is wanted", SwipeDirection::Right, {-80, 0}, 0.2, 0},
        {"left of two directions", SwipeDirection::Right | SwipeDirection::Left, {-80, 0}, 0.2, SwipeDirection::Left},
        {"up", SwipeDirection::Up | SwipeDirection::Down, {0, -90}, 0.2, SwipeDirection::Up},
        {"too short", SwipeDirection::Right, {40, 0}, 0.1, 0},
        {"too slow", SwipeDirection::Right, {200, 0}, 2.0, 0},
        {"diagonal", SwipeDirection::Right | SwipeDirection::Down, {80, 80}, 0.2, 0},
    };
    for (const Case& c : cases) {
        // One recogniser and one list serve all cases, so the last result must go first.
        recognized.clear();
        swipe->setDirection(c.accepted);
        const Point from{100, 200};
        // Ten moves share the time: 0.2 seconds become 0.02 a step.
        touches.drag(from, {from.x + c.by.x, from.y + c.by.y}, 10, c.seconds / 10);
        if (c.expected == 0) {
            EXPECT_TRUE(recognized.empty()) << c.name;
        } else {
            ASSERT_EQ(recognized.size(), 1u) << c.name;
            EXPECT_EQ(recognized[0], c.expected) << c.name;
        }
    }
}

TEST_F(SwipeGestureRecognizerTest, TwoFingersAreNoSwipe) {
    const auto first = touches.down({100, 200});
    const auto second = touches.down({100, 260});
    // Alone, this move of 100 points to the right would be long enough for a swipe.
    touches.move(first, {200, 200});
    touches.up(first, {200, 200});
    touches.up(second, {100, 260});
    EXPECT_TRUE(recognized.empty());
    // The next single finger is judged afresh.
    touches.drag({100, 200}, {200, 200}, 5, 0.02);
    EXPECT_EQ(recognized.size(), 1u);
}

} // namespace
