#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "effects/shape/space/FireworksEffect.h"
#include "engine/render/Numeric.h"

// The fireworks on a manual clock with a seeded generator: the rocket's flight to its target,
// the cap, the sparks' disc, the burst that waits for the rocket, the one removal a frame, the
// menu cells' share, the automatic launches, and taps arriving while a frame runs.

namespace {

// Records what a frame hands over for drawing.
struct Recorder : FireworksEffect::FrameSink {
    std::vector<Firework> rockets;
    std::vector<int> sparkCounts;
    std::vector<float> lastPositions;
    void rocket(const Firework& f) override { rockets.push_back(f); }
    void sparks(const Firework&, const FireworksEffect::SparkBatch& batch) override {
        sparkCounts.push_back(batch.count);
        lastPositions = batch.positions;
    }
    void clear() {
        rockets.clear();
        sparkCounts.clear();
    }
};

class FireworksTest : public testing::Test {
protected:
    void SetUp() override {
        randomSeed(41);
        fireworks.setup();
        fireworks.setFullScreen(true);
        fireworks.setExtents(1.5f, 1);
        // Taps only: the automatic launches would add fireworks of their own.
        fireworks.tapAtPoint({0, 0});
        fireworks.setup();
    }
    // One frame of dt seconds.
    void frame(float dt) {
        fireworks.advanceTime(dt, ++frameNumber);
        fireworks.setExtents(1.5f, 1);
        recorder.clear();
        fireworks.advance(recorder);
    }
    void stopAutomaticLaunches() {
        fireworks.tapAtPoint({0, 0});
        fireworks.setup();
        fireworks.tapAtPoint({0, 0});
    }

    // Held so that no other draw comes between the seed and the test's; let go where another
    // thread of the test draws too.
    std::optional<RandomGeneratorLock> hold{std::in_place};
    FireworksEffect fireworks;
    Recorder recorder;
    std::int64_t frameNumber = 0;
};

TEST_F(FireworksTest, TheRocketReachesItsTargetAfterTwoSecondsAndBurstsThere) {
    frame(0);
    ASSERT_EQ(fireworks.fireworkCount(), 0u) << "setup leaves the show empty";
    fireworks.tapAtPoint({0.4f, 0.3f});
    EXPECT_FALSE(fireworks.autoLaunch());
    const Firework launched = fireworks.fireworks().front();
    EXPECT_TRUE(launched.launching);
    EXPECT_FLOAT_EQ(launched.y, -1) << "from the bottom edge";
    EXPECT_FLOAT_EQ(std::max({launched.col[0], launched.col[1], launched.col[2]}), 1.5f);
    Firework last;
    for (int i = 0; i < 20; ++i) {
        frame(0.1f);
        ASSERT_EQ(recorder.rockets.size(), 1u) << "flying at " << fireworks.t();
        ASSERT_TRUE(recorder.sparkCounts.empty()) << "a flying rocket's sparks are not alive yet";
        last = fireworks.fireworks().front();
    }
    EXPECT_NEAR(last.x, 0.4f, 1e-4f);
    EXPECT_NEAR(last.y, 0.3f, 1e-4f);
    frame(0.1f);  // t passes the timer: the burst
    const Firework burst = fireworks.fireworks().front();
    EXPECT_FALSE(burst.launching);
    ASSERT_EQ(fireworks.fireworkCount(), 1u) << "the rocket is not taken for a finished burst";
    frame(0.1f);
    ASSERT_EQ(recorder.sparkCounts.size(), 1u);
    EXPECT_EQ(recorder.sparkCounts[0], FireworksEffect::dotsPerFirework);
    // Sparks spread from the burst point at under 0.5 units a second plus 30 % of the rocket's speed.
    for (std::size_t k = 0; k + 1 < recorder.lastPositions.size(); k += 2) {
        ASSERT_NEAR(recorder.lastPositions[k], burst.x, 0.2f);
        ASSERT_NEAR(recorder.lastPositions[k + 1], burst.y, 0.2f);
    }
}

TEST_F(FireworksTest, TheSparksCoverThePicturesDiscAndLiveTwoToFiveSeconds) {
    fireworks.tapAtPoint({0, 0});
    for (int i = 0; i < 21; ++i) frame(0.1f);
    const Firework f = fireworks.fireworks().front();
    ASSERT_FALSE(f.launching);
    int left = 0, right = 0;
    for (const Dot& d : f.dots) {
        ASSERT_LE(d.u * d.u + d.v * d.v, 1.0f + 1e-5f);
        ASSERT_GE(d.endTime, fireworks.t() - 0.1f + 2 - 1e-4f);
        ASSERT_LE(d.endTime, fireworks.t() + 5 + 1e-4f);
        (d.u < 0 ? left : right)++;
    }
    EXPECT_NEAR(left, right, 0.1 * f.dots.size()) << "spread over the whole disc";
}

TEST_F(FireworksTest, AtMostTwentyOneFireworksAndATapStillStopsTheAutomaticLaunches) {
    for (int i = 0; i < 25; ++i) fireworks.tapAtPoint({0, 0});
    EXPECT_EQ(fireworks.fireworkCount(), FireworksEffect::maxFireworks);
    fireworks.returnToMenu();
    ASSERT_TRUE(fireworks.autoLaunch());
    fireworks.tapAtPoint({0.2f, 0.2f});
    EXPECT_FALSE(fireworks.autoLaunch()) << "the tap that launched nothing";
    EXPECT_EQ(fireworks.fireworkCount(), FireworksEffect::maxFireworks);
}

TEST_F(FireworksTest, LaunchesComeByThemselvesWithinFourSecondsUntilATapAndAgainOnReturn) {
    fireworks.returnToMenu();
    frame(0.1f);
    EXPECT_EQ(fireworks.fireworkCount(), 1u);
    for (int i = 0; i < 40; ++i) frame(0.1f);
    const std::size_t afterFourSeconds = fireworks.fireworkCount();
    EXPECT_GE(afterFourSeconds, 2u);
    fireworks.tapAtPoint({0, 0});
    const std::size_t afterTap = fireworks.fireworkCount();
    for (int i = 0; i < 10; ++i) frame(0.1f);
    EXPECT_LE(fireworks.fireworkCount(), afterTap) << "no launch after the tap";
}

TEST_F(FireworksTest, FinishedFireworksLeaveOneAFrame) {
    for (int i = 0; i < 3; ++i) fireworks.tapAtPoint({0, 0});
    for (int i = 0; i < 21; ++i) frame(0.1f);
    ASSERT_EQ(fireworks.fireworkCount(), 3u);
    frame(6);  // every spark has expired
    EXPECT_EQ(fireworks.fireworkCount(), 2u);
    frame(0.01f);
    EXPECT_EQ(fireworks.fireworkCount(), 1u);
    frame(0.01f);
    EXPECT_EQ(fireworks.fireworkCount(), 0u);
}

TEST_F(FireworksTest, AMenuCellHandlesATwentiethOfTheSparksAndSparksOutOfViewStop) {
    fireworks.tapAtPoint({0, 0});
    for (int i = 0; i < 21; ++i) frame(0.1f);
    fireworks.setFullScreen(false);
    frame(0.01f);
    ASSERT_EQ(recorder.sparkCounts.size(), 1u);
    EXPECT_EQ(recorder.sparkCounts[0], FireworksEffect::dotsPerFirework / FireworksEffect::menuCellDivisor);
    // Narrowed to almost nothing sideways, the view keeps almost every spark out: they neither
    // draw nor move.
    fireworks.setFullScreen(true);
    const Firework before = fireworks.fireworks().front();
    fireworks.advanceTime(0.01f, ++frameNumber);
    fireworks.setExtents(0.001f, 1);
    recorder.clear();
    fireworks.advance(recorder);
    const Firework after = fireworks.fireworks().front();
    int moved = 0;
    for (std::size_t k = 0; k < before.dots.size(); ++k)
        if (before.dots[k].x != after.dots[k].x) ++moved;
    EXPECT_EQ(moved, recorder.sparkCounts.empty() ? 0 : recorder.sparkCounts[0]);
    EXPECT_LT(moved, FireworksEffect::dotsPerFirework / 10);
}

TEST_F(FireworksTest, TapsFromAnotherThreadWhileFramesRun) {
    hold.reset();
    std::atomic<bool> done{false};
    std::thread taps([&] {
        for (int i = 0; i < 200; ++i) fireworks.tapAtPoint({0.1f, 0.1f});
        done = true;
    });
    while (!done) frame(0.05f);
    taps.join();
    EXPECT_LE(fireworks.fireworkCount(), FireworksEffect::maxFireworks);
    for (const Firework& f : fireworks.fireworks()) EXPECT_EQ(f.dots.size(), std::size_t(FireworksEffect::dotsPerFirework));
}

} // namespace
