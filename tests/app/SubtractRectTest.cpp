/*
 * Tries obstacles against one 100 by 200 rectangle and expects back the largest full-width or
 * full-height strip left free beside each. Without an overlap the rectangle comes back whole.
 */
#include "app/SubtractRect.h"

#include <gtest/gtest.h>

TEST(SubtractRect, KeepsTheLargestStripBesideTheObstacle) {
    using platform::Rect;
    struct Case {
        const char* name;
        Rect obstacle;
        Rect expected;
    };
    const Rect r = Rect::make(0, 0, 100, 200);
    // In the row with equal horizontal and vertical strips, the left strip is 50 by 200 and the
    // upper one 100 by 100. Both cover 10000, and the left one must win.
    const Case cases[] = {
        {"no overlap", Rect::make(200, 0, 10, 10), r},
        {"empty obstacle", Rect::make(10, 10, 0, 0), r},
        {"bar at the bottom", Rect::make(0, 150, 100, 50), Rect::make(0, 0, 100, 150)},
        {"bar on the right", Rect::make(80, 0, 20, 200), Rect::make(0, 0, 80, 200)},
        {"bar on the left", Rect::make(0, 0, 30, 200), Rect::make(30, 0, 70, 200)},
        {"equal left and right strips choose the left", Rect::make(40, 0, 20, 200), Rect::make(0, 0, 40, 200)},
        {"equal upper and lower strips choose the upper", Rect::make(0, 90, 100, 20), Rect::make(0, 0, 100, 90)},
        {"equal horizontal and vertical choose the horizontal", Rect::make(50, 100, 50, 100),
         Rect::make(0, 0, 50, 200)},
        {"covering obstacle leaves a zero-width strip", Rect::make(-10, -10, 200, 300), Rect::make(0, 0, 0, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subtractRect(r, c.obstacle), c.expected);
    }
}
