#include "engine/layers/StarCycle.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Clocks that jump: the slots due follow from the cycle's start, a clock that went back starts
// the cycle again, and times far off or not numbers neither overflow nor renew anything odd.
TEST(StarCycle, SlotsDueAsTheClockRunsJumpsAndGoesBack) {
    StarCycle cycle;
    struct Step {
        float t;
        int first, last;  // first > last: none
        float cycleStartAfter;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Step& s : {Step{0.1f, 1, 6, 0}, Step{2.999f, 7, 199, 0}, Step{3.01f, 200, 199, 3.01f},
                          Step{3.2f, 1, 12, 3.01f}, Step{1.0f, 1, 0, 1.0f}, Step{1.05f, 1, 3, 1.0f},
                          Step{nan, 1, 0, 1.0f}, Step{1e30f, 4, 199, 1e30f}, Step{1e30f, 1, 0, 1e30f}}) {
        SCOPED_TRACE("t = " + std::to_string(s.t));
        const StarCycle::Slots slots = cycle.advance(s.t);
        if (s.first > s.last) {
            EXPECT_TRUE(slots.empty()) << slots.first << " .. " << slots.last;
        } else {
            EXPECT_EQ(slots.first, s.first);
            EXPECT_EQ(slots.last, s.last);
        }
        EXPECT_EQ(cycle.cycleStart(), s.cycleStartAfter);
    }
}

} // namespace
