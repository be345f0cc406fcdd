/*
 * Checks the process-wide current clock: the system clock is the default, a scope or setCurrent
 * swaps in a manual one, and listeners are told of manual changes. Since that clock is shared
 * state, each test that replaces it also puts it back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/runloop/Clock.h"
#include "tests/support/ManualClockScope.h"

using platform::Clock;
using platform::ManualClock;

TEST(Clock, SystemClockIsCurrentByDefaultAndNeverGoesBack) {
    ASSERT_TRUE(Clock::current().advancesOnItsOwn());
    const double first = Clock::current().now();
    const double second = Clock::current().now();
    EXPECT_GE(second, first);
}

TEST(Clock, ManualClockScopeReplacesAndRestoresTheCurrentClock) {
    const auto before = Clock::currentShared();
    {
        ManualClockScope scope(50.0);
        EXPECT_EQ(&Clock::current(), &scope.clock());
        EXPECT_FALSE(Clock::current().advancesOnItsOwn());
        scope.advance(0.25);
        EXPECT_DOUBLE_EQ(Clock::current().now(), 50.25);
        scope.set(10.0);
        EXPECT_DOUBLE_EQ(Clock::current().now(), 10.0);
    }
    // Compares the shared pointers, so the very same clock object must return, not just one of the
    // same kind.
    EXPECT_EQ(Clock::currentShared(), before);
}

TEST(Clock, SettingNoClockPutsTheSystemClockBack) {
    Clock::setCurrent(std::make_shared<ManualClock>(3.0));
    Clock::setCurrent(nullptr);
    EXPECT_TRUE(Clock::current().advancesOnItsOwn());
}

TEST(Clock, ListenersHearEveryManualChangeUntilRemoved) {
    ManualClockScope scope;
    int heard = 0;
    const auto id = Clock::addChangeListener([&] { ++heard; });
    scope.advance(1.0);
    scope.set(5.0);
    Clock::removeChangeListener(id);
    scope.advance(1.0);
    EXPECT_EQ(heard, 2);
}

TEST(Clock, ConcurrentAdvancesAreNotLost) {
    ManualClock clock(0.0);
    std::atomic<bool> go{false};
    auto worker = [&] {
        // Both threads spin until the flag is set so that their advances overlap. Whole numbers up
        // to 2000 are exact in a double, so one lost update would show.
        while (!go) {
        }
        for (int i = 0; i < 1000; ++i) clock.advance(1.0);
    };
    std::thread a(worker), b(worker);
    go = true;
    a.join();
    b.join();
    EXPECT_DOUBLE_EQ(clock.now(), 2000.0);
}
