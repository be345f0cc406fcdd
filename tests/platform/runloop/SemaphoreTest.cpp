/*
 * Tests the counting semaphore without blocking through tryWait, as a one-pass gate, and as a
 * handshake between two threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/runloop/Semaphore.h"

using platform::Semaphore;

TEST(Semaphore, TryWaitTakesOnlyFreeCounts) {
    struct Case {
        int initial;
        int signals;
        int admitted;
    };
    // A negative start counts as 0: with -3 and one signal, one wait is admitted, where a kept -3
    // would rise to -2 and admit none.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}, Case{2, 1, 3}, Case{-3, 1, 1}}) {
        Semaphore semaphore(c.initial);
        for (int i = 0; i < c.signals; ++i) semaphore.signal();
        int admitted = 0;
        while (admitted < 10 && semaphore.tryWait()) ++admitted;
        EXPECT_EQ(admitted, c.admitted) << "initial " << c.initial << ", signals " << c.signals;
    }
}

TEST(Semaphore, AdmitsOnePassAtATimeLikeTheDisplayGate) {
    Semaphore gate(1);
    ASSERT_TRUE(gate.tryWait());
    EXPECT_FALSE(gate.tryWait());  // a second pass while one is in flight is dropped
    gate.signal();
    EXPECT_TRUE(gate.tryWait());
}

TEST(Semaphore, WaitReturnsOnceAnotherThreadSignals) {
    Semaphore produced(0);
    Semaphore consumed(0);
    // A plain int, since the two semaphores make the threads take turns: written before produced
    // is signalled, and not again until consumed is.
    int value = 0;
    std::thread producer([&] {
        for (int i = 1; i <= 3; ++i) {
            value = i;
            produced.signal();
            consumed.wait();
        }
    });
    for (int i = 1; i <= 3; ++i) {
        produced.wait();
        EXPECT_EQ(value, i);
        consumed.signal();
    }
    producer.join();
}
