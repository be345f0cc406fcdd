/*
 * Checks that PassPairs runs a measured and a reference pass as a pair, counts the passes it
 * finished and sums the pairs up as ratios. The first test times real clears of a small render
 * target, while the second passes in made-up seconds through `add`, so its figures don't depend on
 * the machine's speed.
 */
#include "bench/support/PassPairs.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessGL.h"

namespace {

class PassPairsTest : public HeadlessGLTest {};

TEST_F(PassPairsTest, FinishesEveryPassItTimesAndFillsUpToTheMinimumPairs) {
    RenderTarget target(4, 4);
    int measured = 0, reference = 0;
    const auto clearRed = [&] {
        ++measured;
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    const auto clearBlue = [&] {
        ++reference;
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    PassPairs pairs;
    pairs.time(clearRed, clearBlue);
    EXPECT_EQ(pairs.finishedPasses(), 2);
    // Blue here shows that the reference pass ran after the measured one.
    expectPixelNear(1, 1, {0, 0, 255, 255}, 0);

    // The pair timed above counts towards the minimum, so `fill` adds one pair fewer than that.
    pairs.fill(clearRed, clearBlue);
    EXPECT_EQ(pairs.count(), PassPairs::minimumPairs);
    EXPECT_EQ(pairs.finishedPasses(), 2 * PassPairs::minimumPairs);
    EXPECT_EQ(measured, PassPairs::minimumPairs);
    EXPECT_EQ(reference, PassPairs::minimumPairs);
}

TEST(PassPairsSummary, ReportsTheMedianRatioOfThePairsWithItsExtremes) {
    struct Case {
        std::vector<std::pair<double, double>> pairs;
        double ratio, minRatio, maxRatio, referenceSeconds;
    };
    // The first case has the ratios 2, 2, 3, 0.2 and 3, whose median is 2, and reference times
    // with a median of 2 as well. An even count takes the mean of the middle two, so 1 and 3 give
    // 2.
    const Case cases[] = {
        // One slow reference pass (a stall of the shared machine) moves the median not at all.
        {{{2, 1}, {4, 2}, {3, 1}, {2, 10}, {6, 2}}, 2, 0.2, 3, 2},
        {{{1, 1}, {3, 1}}, 2, 1, 3, 1},
        {{}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PassPairs pairs;
        for (const auto& [measured, reference] : c.pairs) pairs.add(measured, reference);
        const PassPairs::Summary summary = pairs.summary();
        EXPECT_EQ(summary.pairs, int(c.pairs.size()));
        EXPECT_DOUBLE_EQ(summary.ratio, c.ratio);
        EXPECT_DOUBLE_EQ(summary.minRatio, c.minRatio);
        EXPECT_DOUBLE_EQ(summary.maxRatio, c.maxRatio);
        EXPECT_DOUBLE_EQ(summary.referenceSeconds, c.referenceSeconds);
        EXPECT_EQ(pairs.finishedPasses(), 0) << "pairs timed elsewhere are no passes of its own";
    }
}

} // namespace
