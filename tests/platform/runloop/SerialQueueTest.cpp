/*
 * Tests a queue that runs work one piece at a time on its own thread: order between async and
 * sync, calls from inside the queue, exceptions, delayed work and shutdown. Results are gathered
 * in plain variables that only the queue's work writes, and they are read after a sync, drain,
 * semaphore or destruction has made sure that the work is done. Delayed work follows the manual
 * clock, so a test decides when it becomes due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/support/ManualClockScope.h"

using platform::SerialQueue;

TEST(SerialQueue, KeepsEachThreadsOrderAcrossAsyncAndSyncAndRunsOneAtATime) {
    SerialQueue queue("test.order");
    constexpr int threads = 4, perThread = 300;
    std::vector<std::pair<int, int>> ran;  // touched only on the queue
    std::atomic<int> running{0};
    bool overlapped = false;
    bool offQueue = false;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                auto work = [&, t, i] {
                    // A count other than 0 on entry means that another piece of work has not left
                    // yet.
                    if (running.fetch_add(1) != 0) overlapped = true;
                    if (!queue.isCurrent()) offQueue = true;
                    ran.emplace_back(t, i);
                    running.fetch_sub(1);
                };
                // Every seventh piece goes through sync, so a thread's sync call has to wait
                // behind its own earlier async ones.
                if (i % 7 == 0) queue.sync(work);
                else queue.async(work);
            }
        });
    for (auto& poster : posters) poster.join();
    // Joining the posters is not enough: each one's last sync is i = 294, and the async pieces 295
    // to 299 may still be queued.
    queue.drain();
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offQueue);
    ASSERT_EQ(ran.size(), std::size_t(threads * perThread));
    std::map<int, int> nextOf;
    for (auto [t, i] : ran) EXPECT_EQ(i, nextOf[t]++) << "thread " << t;
}

TEST(SerialQueue, LabelAndCurrentness) {
    SerialQueue queue("SourceHandler.dispatchQueue");
    EXPECT_EQ(queue.label(), "SourceHandler.dispatchQueue");
    EXPECT_FALSE(queue.isCurrent());
    bool inside = false;
    queue.sync([&] { inside = queue.isCurrent(); });
    EXPECT_TRUE(inside);
}

TEST(SerialQueue, SyncFromInsideTheQueueRunsAtOnce) {
    SerialQueue queue("test.reentrant");
    SerialQueue other("test.other");
    std::vector<int> steps;
    queue.sync([&] {
        steps.push_back(1);
        // Waiting here in the usual way would never end, as the queue's thread would be waiting
        // for itself. The nested work therefore runs in place, before step 3.
        queue.sync([&] { steps.push_back(2); });
        other.sync([&] { steps.push_back(3); });
        queue.drain();  // nothing to wait for from inside
        steps.push_back(4);
    });
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SerialQueue, SyncHandsBackTheWorksExceptionAndTheQueueGoesOn) {
    SerialQueue queue("test.throwing");
    // The exception is thrown on the queue but must surface in the caller of sync, and the next
    // sync shows that the queue survived it.
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("broken"); }), std::runtime_error);
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, AsyncAfterWaitsForTheManualClock) {
    ManualClockScope clock;
    SerialQueue queue("test.delayed");
    std::vector<int> ran;
    queue.asyncAfter(2.0, [&] { ran.push_back(2); });
    queue.asyncAfter(1.0, [&] { ran.push_back(1); });
    queue.asyncAfter(1.0, [&] { ran.push_back(11); });
    queue.async([&] { ran.push_back(0); });
    // Drain waits for work that is due and not for the three delayed pieces; otherwise it would
    // hang here with the clock standing still.
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{0}));
    clock.advance(0.999);
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{0}));
    clock.advance(0.001);
    queue.drain();
    // The steps 0.999 and 0.001 bring the clock to 1.0. The two pieces due then run in the order
    // they were submitted, 1 before 11, though the piece due at 2.0 was submitted before both.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 11}));
    clock.advance(5.0);
    queue.drain();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 11, 2}));
}

TEST(SerialQueue, AsyncAfterRunsWhenTheClockMovesWithoutADrain) {
    ManualClockScope clock;
    SerialQueue queue("test.woken");
    platform::Semaphore done(0);
    queue.asyncAfter(0.5, [&] { done.signal(); });
    queue.drain();
    EXPECT_FALSE(done.tryWait());
    clock.advance(0.5);
    done.wait();  // the queue's own thread noticed the clock
}

TEST(SerialQueue, DestructionFinishesQueuedWorkAndDropsDelayedWork) {
    ManualClockScope clock;
    std::vector<int> ran;
    {
        SerialQueue queue("test.shutdown");
        platform::Semaphore release(0);
        queue.async([&] { release.wait(); });
        for (int i = 1; i <= 3; ++i) queue.async([&, i] { ran.push_back(i); });
        // The clock never moves in this test, so this piece is not due when the queue is
        // destroyed, and it is dropped rather than waited for.
        queue.asyncAfter(1.0, [&] { ran.push_back(99); });
        release.signal();
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// A queue shared by its users may lose its last owner inside its own work (an output delivering
// its last frame); the thread cannot join itself, so it finishes what was queued and ends.
TEST(SerialQueue, LastOwnerLettingGoFromItsOwnWorkFinishesTheQueuedWork) {
    // What the work touches is shared with it: the thread may still be ending after the test.
    struct Seen {
        platform::Semaphore release{0}, finished{0};
        bool releasedInside = false;
        std::vector<int> ran;
    };
    auto seen = std::make_shared<Seen>();
    auto queue = std::make_shared<SerialQueue>("test.self-release");
    std::weak_ptr<SerialQueue> weakQueue = queue;
    // The owning pointer is moved into the work below and is null afterwards, so the later posts
    // go through this reference.
    SerialQueue& same = *queue;
    same.async([seen, owner = std::move(queue), weakQueue]() mutable {
        // Holds the queue alive until the three pieces below are posted; once owner is reset, the
        // reference must not be used.
        seen->release.wait();
        // This was the last owner, so the queue's destructor runs here, on the queue's own thread.
        // The lambda is mutable to allow the reset.
        owner.reset();
        seen->releasedInside = weakQueue.expired();
    });
    for (int i = 1; i <= 3; ++i) same.async([seen, i] {
        seen->ran.push_back(i);
        if (i == 3) seen->finished.signal();
    });
    seen->release.signal();
    // The signal comes from the third piece, which runs after releasedInside was written, so both
    // checks below read finished values.
    seen->finished.wait();
    EXPECT_TRUE(seen->releasedInside);
    EXPECT_EQ(seen->ran, (std::vector<int>{1, 2, 3}));
}
