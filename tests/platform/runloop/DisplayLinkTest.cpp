/*
 * Drives display links by hand: the test moves a manual clock or signals a refresh, turns the run
 * loop once, and counts the callbacks. A tick needs both steps, since the callback runs inside a
 * loop turn. Most tests share the fixture's clock, loop and counter; the last one uses the main
 * loop and has to leave it as it was.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/runloop/DisplayLink.h"
#include "platform/runloop/RunLoop.h"
#include "tests/support/ManualClockScope.h"

using platform::DisplayLink;
using platform::RunLoop;

class DisplayLinkOnManualClock : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the loop goes before the clock it was created
    // under. Links are locals of the tests and go before both.
    ManualClockScope clock;
    RunLoop loop;
    int ticks = 0;

    std::unique_ptr<DisplayLink> makeLink() {
        return std::make_unique<DisplayLink>([this] { ++ticks; }, loop);
    }
    // Advances in refresh-sized steps with one loop turn after each, as the application loop does.
    int ticksOver(int refreshes) {
        const int before = ticks;
        for (int i = 0; i < refreshes; ++i) {
            clock.advance(DisplayLink::refreshInterval);
            loop.runOnce();
        }
        return ticks - before;
    }
};

TEST_F(DisplayLinkOnManualClock, TicksSixtyTimesPerSecond) {
    auto link = makeLink();
    EXPECT_EQ(ticksOver(60), 60);
    EXPECT_EQ(ticksOver(600), 600);
}

TEST_F(DisplayLinkOnManualClock, NoTickBeforeAWholeRefreshHasPassed) {
    auto link = makeLink();
    clock.advance(DisplayLink::refreshInterval * 0.9);
    loop.runOnce();
    EXPECT_EQ(ticks, 0);
    clock.advance(DisplayLink::refreshInterval * 0.1);
    loop.runOnce();
    loop.runOnce();  // a second turn in the same refresh gives nothing more
    EXPECT_EQ(ticks, 1);
}

TEST_F(DisplayLinkOnManualClock, AJumpOfManyRefreshesGivesOneTick) {
    auto link = makeLink();
    // Many refreshes pass in this one step, yet a single turn delivers one tick and the rest are
    // dropped.
    clock.advance(1.0);
    loop.runOnce();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(ticksOver(1), 1);  // and pacing goes on from there
}

TEST_F(DisplayLinkOnManualClock, PausedLinkGivesNoneAndResumesAtTheNextRefresh) {
    auto link = makeLink();
    link->setPaused(true);
    EXPECT_TRUE(link->isPaused());
    EXPECT_EQ(ticksOver(30), 0);
    link->setPaused(false);
    loop.runOnce();
    EXPECT_EQ(ticks, 0);  // the refreshes that passed while paused are not owed
    EXPECT_EQ(ticksOver(30), 30);
}

TEST_F(DisplayLinkOnManualClock, InvalidatedOrDestroyedLinkStops) {
    auto link = makeLink();
    EXPECT_EQ(ticksOver(3), 3);
    link->invalidate();
    EXPECT_FALSE(link->isValid());
    EXPECT_EQ(ticksOver(3), 0);

    auto second = makeLink();
    EXPECT_EQ(ticksOver(2), 2);
    second.reset();
    EXPECT_EQ(ticksOver(2), 0);
}

TEST_F(DisplayLinkOnManualClock, CallbackMayInvalidateItsOwnLinkAndReleasesItsCaptures) {
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    std::unique_ptr<DisplayLink> link;
    // The link is captured by reference because it is still null while the lambda is being built;
    // it is assigned before the first turn can call it.
    link = std::make_unique<DisplayLink>([this, owned, &link] {
        ++ticks;
        link->invalidate();
    }, loop);
    // From here the callback's copy is the only owner of the int. The link object itself lives to
    // the end of the test, so the weak pointer can expire only if invalidate lets go of the
    // callback.
    owned.reset();
    EXPECT_EQ(ticksOver(5), 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DisplayLinkOnManualClock, ExternalRefreshTicksOncePerSignalWhateverTheClock) {
    auto link = makeLink();
    loop.setExternalRefresh(true);
    EXPECT_EQ(ticksOver(10), 0);  // the clock alone no longer paces it
    loop.signalRefresh();
    loop.runOnce();
    // The signal was used up by the turn before, so this one adds nothing.
    loop.runOnce();
    EXPECT_EQ(ticks, 1);
    link->setPaused(true);
    loop.signalRefresh();
    loop.runOnce();
    EXPECT_EQ(ticks, 1);
}

TEST(DisplayLink, WindowRefreshDrivesLinksOnTheMainLoop) {
    // This clock is never advanced, so both ticks can come only from the refresh calls.
    ManualClockScope clock;
    auto& main = RunLoop::main();
    main.discardPending();
    int ticks = 0;
    DisplayLink link([&] { ++ticks; });
    DisplayLink::refresh();
    main.runOnce();
    DisplayLink::refresh();
    main.runOnce();
    EXPECT_EQ(ticks, 2);
    // The main loop outlives the test; its refresh mode and leftover tasks would otherwise reach
    // later tests.
    main.setExternalRefresh(false);
    main.discardPending();
}
