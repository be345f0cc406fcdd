/*
 * Checks when the rating prompt falls due: after enough uses and enough days, when the caller
 * allows it, and once only. A false clock and a counting hook stand in for real time and the real
 * prompt, so a test moves through days by assigning to a member. The use count and the shown flag
 * live in the user defaults, which lets the tests imitate a restart or plant a count of their own.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RatingPrompt.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using platform::RatingPrompt;

class RatingPromptTest : public TempHomeTest {
protected:
    void SetUp() override {
        prompt.configure("vantor", 8, 4);
        // The clock reads the member at each call, so changing it moves time at once. Both lambdas
        // hold a pointer to this fixture and are valid only while it lives.
        prompt.setNow([this] { return now; });
        prompt.setShowHook([this] { ++shown; });
    }
    static constexpr double day = 24 * 60 * 60;
    RatingPrompt& prompt = RatingPrompt::shared();
    double now = 1'700'000'000;
    int shown = 0;
};

TEST_F(RatingPromptTest, DueAfterEightUsesAndFourDays) {
    // Days count from the start, not from the step before, and each step is one use. The eighth
    // use comes at 3.9 days and is too early; the ninth meets both limits but may not prompt, so
    // the tenth shows it.
    struct Step {
        double daysLater;
        bool launch; // else a return to the foreground
        bool canPrompt;
        int shownAfter;
    } steps[] = {
        {0, true, true, 0},  {0, false, true, 0}, {1, true, true, 0},  {1, false, true, 0},
        {2, true, true, 0},  {2, false, true, 0}, {3, true, true, 0},  {3.9, false, true, 0}, // 8 uses, 3.9 days
        {4, true, false, 0},                                                                    // due, not allowed now
        {4, false, true, 1},                                                                    // shown
        {9, true, true, 1},                                                                     // never again
    };
    const double start = now;
    for (const Step& step : steps) {
        now = start + step.daysLater * day;
        if (step.launch)
            prompt.appLaunched(step.canPrompt);
        else
            prompt.appEnteredForeground(step.canPrompt);
        // The hook's count is a running total, so it stays at 1 after the prompt has been shown.
        EXPECT_EQ(shown, step.shownAfter) << "after use " << prompt.useCount();
    }
    EXPECT_FALSE(prompt.isPromptDue());
}

TEST_F(RatingPromptTest, CountsSurviveARestartAndAnUnconfiguredPromptIsNeverDue) {
    // Passing false raises the count to 8 without letting the prompt appear.
    for (int i = 0; i < 8; ++i) prompt.appLaunched(false);
    TempHome::resetServices(); // as after a restart: settings re-read, configuration gone
    EXPECT_EQ(RatingPrompt::shared().useCount(), 8);
    EXPECT_FALSE(RatingPrompt::shared().isPromptDue());
    RatingPrompt::shared().configure("vantor", 8, 4);
    // The clock went with the configuration and is set again, exactly four days on: the limit
    // itself already counts as due. This also needs the time of first use to have survived the
    // restart.
    RatingPrompt::shared().setNow([this] { return now + 4 * day; });
    EXPECT_TRUE(RatingPrompt::shared().isPromptDue());
    RatingPrompt::shared().showPrompt();
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(RatingPrompt::shownKey));
}

// A count near the largest number, from a long life or an edited settings file, stays the largest
// instead of wrapping, and it still counts as enough uses.
TEST_F(RatingPromptTest, UseCountSaturatesAtTheLargestNumber) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // The first case passes the 32-bit limit, 2147483647 + 2 = 2147483649. In the second, the
    // first use reaches the largest number and the next one leaves it there.
    struct Case {
        std::int64_t stored, afterTwoUses;
    } cases[] = {
        {2147483647, 2147483649},
        {largest - 1, largest},
        {largest, largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The count is planted in the settings behind the prompt's back, so the next use must
        // start from the stored value.
        platform::UserDefaults::standard().setInteger(RatingPrompt::useCountKey, c.stored);
        platform::UserDefaults::standard().setBool(RatingPrompt::shownKey, false);
        prompt.appLaunched(false);
        // Five days exceed the wait of four, which leaves the count to decide whether the prompt
        // is due.
        now += 5 * day;
        prompt.appEnteredForeground(false);
        EXPECT_EQ(prompt.useCount(), c.afterTwoUses);
        EXPECT_TRUE(prompt.isPromptDue());
    }
}
