/*
 * Exercises delivery in the notification center: a post carries a name and an optional sender, and
 * matching callbacks write to a log or counter that the test then compares. addObserver ties a
 * callback to an address that later serves to remove it, while observe hands back a token whose
 * reset or destruction ends the observation. The tests vary when removal happens: between posts,
 * inside a running callback, or after the center is gone.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;

TEST(NotificationCenter, AnySenderObserversSeeEveryPostGivenSenderOnlyTheirs) {
    NotificationCenter center;
    int senderA = 0, senderB = 0;
    std::vector<std::string> seen;
    center.addObserver(&seen, "photoSaving", [&](const Notification& n) {
        seen.push_back(std::string("any:") + (n.sender == &senderA ? "A" : n.sender == &senderB ? "B" : "none"));
    });
    center.addObserver(&seen, "photoSaving", [&](const Notification&) { seen.push_back("onlyA"); }, &senderA);
    center.addObserver(&seen, "photoDoneSaving", [&](const Notification&) { seen.push_back("other name"); });

    center.post("photoSaving", &senderA);
    center.post("photoSaving", &senderB);
    center.post("photoSaving");
    // Checks order as well as filtering: for the post from senderA, both photoSaving callbacks run
    // in the order they were added.
    EXPECT_EQ(seen, (std::vector<std::string>{"any:A", "onlyA", "any:B", "any:none"}));
}

TEST(NotificationCenter, RemovingAnObserverByIdentityOrName) {
    NotificationCenter center;
    int calls = 0;
    int observer = 0, other = 0;
    center.addObserver(&observer, "a", [&](const Notification&) { ++calls; });
    center.addObserver(&observer, "b", [&](const Notification&) { calls += 10; });
    center.addObserver(&other, "a", [&](const Notification&) { calls += 100; });
    center.removeObserver(&observer, "a");
    center.post("a");
    center.post("b");
    // What is left is observer's "b" and other's "a", so the two posts add 100 and 10.
    EXPECT_EQ(calls, 110);
    // Without a name, removal drops whatever this observer still has; the one observation left at
    // the end belongs to other.
    center.removeObserver(&observer);
    center.post("b");
    EXPECT_EQ(calls, 110);
    EXPECT_EQ(center.observationCount(), 1u);
}

TEST(NotificationCenter, TokenRemovesTheObservationWhenItsOwnerGoes) {
    NotificationCenter center;
    int calls = 0;
    struct Owner {
        ObserverToken token;
    };
    auto owner = std::make_unique<Owner>();
    owner->token = center.observe("albumEmpty", [&](const Notification&) { ++calls; });
    center.post("albumEmpty");
    owner.reset();
    center.post("albumEmpty");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observationCount(), 0u);

    // A token that outlives its centre is harmless.
    ObserverToken survivor;
    {
        NotificationCenter shortLived;
        survivor = shortLived.observe("x", [](const Notification&) {});
    }
    survivor.reset();
    EXPECT_FALSE(survivor.isActive());
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersDuringDelivery) {
    NotificationCenter center;
    std::vector<std::string> seen;
    ObserverToken first, second, third;
    first = center.observe("tick", [&](const Notification&) {
        seen.push_back("first");
        first.reset();  // itself, while running
        third.reset();  // a later one in the same post
    });
    second = center.observe("tick", [&](const Notification&) {
        seen.push_back("second");
        // Observed and dropped in one statement, so "added" must show up neither in this post nor
        // in the next.
        center.observe("tick", [&](const Notification&) { seen.push_back("added"); }).reset();
    });
    third = center.observe("tick", [&](const Notification&) { seen.push_back("third"); });

    center.post("tick");
    center.post("tick");
    // third was still due in the first post when first reset it, so second alone answers both
    // posts.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(NotificationCenter, PostsFromSeveralThreadsReachTheObserver) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    ObserverToken token = center.observe("count", [&](const Notification&) { ++calls; });
    std::vector<std::thread> posters;
    // Four threads with 1000 posts each make 4000; the counter is atomic so that overlapping
    // increments are not lost.
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) center.post("count");
        });
    for (auto& thread : posters) thread.join();
    EXPECT_EQ(calls.load(), 4000);
}
