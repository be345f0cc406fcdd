/*
 * Tests the run loop as a task queue owned by one thread, and the timers it fires. Other threads
 * may post, stop the loop or move the clock, while tasks and timer actions run on the owner during
 * runOnce or run. One runOnce is one turn: it takes what is pending at that time and reports how
 * many tasks it ran. Timer tests advance a manual clock and then take one turn, so nothing depends
 * on real time.
 */
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "platform/runloop/RunLoop.h"
#include "tests/support/ManualClockScope.h"

using platform::RunLoop;
using platform::Timer;

TEST(RunLoop, TasksFromOtherThreadsRunOnTheOwnerInTheirPostingOrder) {
    RunLoop loop;
    constexpr int threads = 4, perThread = 200;
    // Needs no lock although four threads post, because the tasks that append to it all run on the
    // owner.
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                loop.post([&, t, i] {
                    EXPECT_TRUE(loop.isOwnerThread());
                    ran.emplace_back(t, i);
                });
        });
    // With every poster joined first, all 4 * 200 = 800 tasks are pending, so a single turn must
    // run exactly that many.
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(loop.runOnce(), std::size_t(threads * perThread));
    std::map<int, int> nextOf;
    // A missing map entry starts at 0, so each thread's numbers must come as 0, 1, 2 and so on.
    // How the threads interleave is left open.
    for (auto [t, i] : ran) EXPECT_EQ(i, nextOf[t]++) << "thread " << t;
    EXPECT_EQ(ran.size(), std::size_t(threads * perThread));
}

TEST(RunLoop, TaskPostedByATaskWaitsForTheNextTurn) {
    RunLoop loop;
    int turns = 0;
    std::function<void()> again = [&] {
        ++turns;
        loop.post(again);
    };
    loop.post(again);
    loop.runOnce();
    EXPECT_EQ(turns, 1);
    loop.runOnce();
    EXPECT_EQ(turns, 2);
    // The task posts itself again on every run, so one copy is always pending; discarding it ends
    // the chain.
    loop.discardPending();
    EXPECT_EQ(loop.runOnce(), 0u);
}

TEST(RunLoop, MainThreadIsTheThreadThatStartedTheProcess) {
    EXPECT_TRUE(platform::isMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = platform::isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(RunLoop, DispatchAsyncMainRunsOnTheMainLoopNotInline) {
    // The main loop is shared by the whole process, and a task left by an earlier test would spoil
    // the count of 2 below.
    RunLoop::main().discardPending();
    bool ran = false;
    std::thread([&] { platform::dispatchAsyncMain([&] { ran = platform::isMainThread(); }); }).join();
    platform::dispatchAsyncMain([] {});
    EXPECT_FALSE(ran);
    EXPECT_EQ(RunLoop::main().runOnce(), 2u);
    EXPECT_TRUE(ran);
}

TEST(RunLoop, RunReturnsAfterStopFromAnotherThread) {
    RunLoop loop;
    int ran = 0;
    std::thread stopper([&] {
        loop.post([&] { ++ran; });
        // Stop is itself posted, behind the counting task, so that task has run by the time run
        // returns. The posts may land before or after run begins.
        loop.post([&] { loop.stop(); });
    });
    loop.run();
    stopper.join();
    EXPECT_EQ(ran, 1);
}

TEST(RunLoop, RunWakesWhenAManualClockReachesATimer) {
    ManualClockScope clock;
    RunLoop loop;
    bool fired = false;
    auto timer = Timer::scheduled(2.0, false, [&] {
        fired = true;
        loop.stop();
    }, loop);
    // The advancer posts nothing to the loop; only the change of the clock can wake a sleeping
    // run. The timer is scheduled before this thread starts, so its 2 seconds count from the
    // unmoved clock.
    std::thread advancer([&] { clock.advance(2.0); });
    loop.run();
    advancer.join();
    EXPECT_TRUE(fired);
}

class TimerOnManualClock : public ::testing::Test {
protected:
    ManualClockScope clock;
    RunLoop loop;
    int fired = 0;

    std::shared_ptr<Timer> schedule(double interval, bool repeats) {
        return Timer::scheduled(interval, repeats, [this] { ++fired; }, loop);
    }
    int firesAfter(double seconds) {
        const int before = fired;
        clock.advance(seconds);
        loop.runOnce();
        return fired - before;
    }
};

TEST_F(TimerOnManualClock, OneShotFiresOnceWhenDue) {
    auto timer = schedule(1.0, false);
    EXPECT_EQ(firesAfter(0.999), 0);
    EXPECT_EQ(firesAfter(0.001), 1);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(firesAfter(5.0), 0);
}

TEST_F(TimerOnManualClock, RepeatingFiresEachIntervalAndOnceAfterAJump) {
    auto timer = schedule(0.1, true);
    int total = 0;
    for (int i = 0; i < 10; ++i) total += firesAfter(0.1);
    EXPECT_EQ(total, 10);
    // Counted from the start, the clock goes from 1.0 to 1.55 and passes five due times, 1.1 to
    // 1.5, for one fire. The next is due at 1.6, which the 0.05 step reaches; counting anew from
    // 1.55 would give 1.65 and no fire.
    EXPECT_EQ(firesAfter(0.55), 1);  // missed times are not made up
    EXPECT_EQ(firesAfter(0.05), 1);  // the phase is kept: due again at the next whole interval
    EXPECT_TRUE(timer->isValid());
}

TEST_F(TimerOnManualClock, InvalidatedTimerNeverFiresAgain) {
    auto timer = schedule(1.0, true);
    EXPECT_EQ(firesAfter(1.0), 1);
    timer->invalidate();
    EXPECT_EQ(firesAfter(3.0), 0);
}

TEST_F(TimerOnManualClock, TimerMayInvalidateItselfFromItsAction) {
    std::shared_ptr<Timer> timer;
    timer = Timer::scheduled(1.0, true, [&] {
        ++fired;
        timer->invalidate();
    }, loop);
    EXPECT_EQ(firesAfter(1.0), 1);
    EXPECT_EQ(firesAfter(1.0), 0);
}

TEST_F(TimerOnManualClock, DueTimersFireInTheOrderOfTheirTimes) {
    std::vector<int> order;
    auto late = Timer::scheduled(0.3, false, [&] { order.push_back(3); }, loop);
    auto early = Timer::scheduled(0.1, false, [&] { order.push_back(1); }, loop);
    auto middle = Timer::scheduled(0.2, false, [&] { order.push_back(2); }, loop);
    // One jump makes all three due in the same turn, so the order has to come from their times and
    // not from the order of scheduling.
    firesAfter(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimerOnManualClock, ZeroIntervalRepeatingTimerDoesNotStarveTheLoop) {
    auto timer = schedule(0.0, true);
    loop.runOnce();
    EXPECT_EQ(fired, 1);  // one turn, one fire: runOnce returns
}
