#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "effects/shape/tiles/VoronoiGlassEffect.h"
#include "effects/shape/tiles/VoronoiMap.h"
#include "effects/shape/tiles/VoronoiMosaicEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The Voronoi tile maps: the nearest seed against a brute-force search on the torus, the tie
// rule, the glass's mirrored offsets, and the build's states on a queue the test runs by hand.

namespace {

using platform::Point;
using voronoi::Seed;

long wrappedDistance(int i, int j, const Seed& s, int side) {
    const long dx = voronoi::wrappedOffset(i, s.x, side), dy = voronoi::wrappedOffset(j, s.y, side);
    return dx * dx + dy * dy;
}

RandomSource counting() {
    auto n = std::make_shared<std::int32_t>(12345);
    return [n] { return *n = static_cast<std::int32_t>((*n * 1103515245u + 12345u) & 0x7fffffff); };
}

TEST(VoronoiMap, EveryTexelFindsItsNearestSeedOnTheTorus) {
    for (int side : {64, 128}) {
        const std::vector<Seed> seeds = voronoi::randomSeeds(side, 60, counting());
        const std::vector<int> nearest = voronoi::nearestSeeds(side, seeds);
        int wrong = 0;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                long best = 1L << 40;
                for (const Seed& s : seeds) best = std::min(best, wrappedDistance(i, j, s, side));
                const int k = nearest[static_cast<std::size_t>(j * side + i)];
                wrong += k < 0 || wrappedDistance(i, j, seeds[static_cast<std::size_t>(k)], side) != best;
            }
        EXPECT_EQ(wrong, 0) << side;
    }
}

TEST(VoronoiMap, OffsetsWrapOverTheTileEdgeAndTheGlassMirrorsThem) {
    // One seed near the right edge: the first column reaches it two texels to the left.
    const std::vector<Seed> seeds{{62, 5}};
    const TileMap mosaic = voronoi::buildMap(64, false, seeds);
    const TileMap glass = voronoi::buildMap(64, true, seeds);
    EXPECT_EQ(mosaic.at(0, 5), tileTexel(128 - 2 * 127 / 64, 128));
    EXPECT_EQ(mosaic.at(62, 5), tileTexel(128, 128));
    for (int i = 0; i < 64; i += 3)
        for (int j = 0; j < 64; j += 5) {
            const auto m = mosaic.at(i, j), g = glass.at(i, j);
            // 128 ± the same whole offset.
            EXPECT_EQ(m[0] + g[0], 256);
            EXPECT_EQ(m[1] + g[1], 256);
            // About one texel of tile per texel of distance.
            const float dx = displacement::tileOffsetOf(m[0]) * 64;
            EXPECT_NEAR(dx, voronoi::wrappedOffset(i, 62, 64), 1.0f);
        }
}

TEST(VoronoiMap, ATieGoesToTheSeedMetFirstInBucketOrder) {
    // Texel (16, 0) lies in column bucket 1, so the visit starts at bucket 3 and meets bucket 0
    // before bucket 1: the seed at (8, 0) wins though it was made after the one at (24, 0).
    const std::vector<Seed> seeds{{24, 0}, {8, 0}};
    const std::vector<int> nearest = voronoi::nearestSeeds(64, seeds);
    EXPECT_EQ(nearest[16], 1);
    // Texel (40, 0) in column bucket 2 visits buckets 0, 1, 2, 3, 0: the seed at (32, 0) in
    // bucket 2 comes before the one at (48, 0) in bucket 3.
    const std::vector<int> later = voronoi::nearestSeeds(64, {{48, 0}, {32, 0}});
    EXPECT_EQ(later[40], 1);
}

// Builds handed to the test, which runs them when it likes.
struct HandRunQueue {
    std::deque<std::function<void()>> jobs;
    VoronoiMosaicEffect::BuildQueue queue() {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    void runAll() {
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }
};

class VoronoiMosaicTest : public WarpTest {
protected:
    template <class E>
    std::shared_ptr<E> makeOnQueue(bool fullScreen) {
        auto effect = make<E>(landscape);
        resize(*effect, landscape, fullScreen);
        effect->setBuildQueue(queue.queue());
        return effect;
    }
    HandRunQueue queue;
};

using State = VoronoiMosaicEffect::MapState;

// The mosaic's drawing over a diagram of seeds the test chose.
class KnownSeedsEffect : public TiledDisplacementEffect {
public:
    static constexpr int side = 64;
    std::vector<Seed> seeds{{62, 5}, {10, 40}, {33, 20}, {50, 60}, {20, 2}};

    void loadDisplacementTexture() override {
        setDivisions(5);
        setMoving(false);
        if (mapMissing()) uploadMap(voronoi::buildMap(side, false, seeds));
    }
};

float fractOf(float v) { return v - std::floor(v); }

TEST_F(VoronoiMosaicTest, EveryCellShowsThePictureAtItsSeedAcrossTheTileEdges) {
    auto effect = make<KnownSeedsEffect>(landscape);
    const std::vector<int> nearest = voronoi::nearestSeeds(KnownSeedsEffect::side, effect->seeds);
    auto seedAt = [&](int i, int j) {
        const int n = KnownSeedsEffect::side;
        return nearest[static_cast<std::size_t>(((j + n) % n) * n + (i + n) % n)];
    };
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*effect, condition);
        const float tiles = 5 * (condition.fullScreen ? 1.0f : 0.5f);
        const float sx = frame.maxX * tiles, sy = frame.maxY * tiles;
        int checked = 0;
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point q = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            const int i = static_cast<int>(fractOf(q.x * sx) * 64), j = static_cast<int>(fractOf(q.y * sy) * 64);
            const int k = seedAt(i, j);
            // Where the filtered map blends two cells nothing is asserted.
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    if (seedAt(i + di, j + dj) != k) return std::nullopt;
            const Seed& seed = effect->seeds[static_cast<std::size_t>(k)];
            const Point shown{q.x + static_cast<float>(voronoi::wrappedOffset(i, seed.x, 64)) / 64 / sx,
                              q.y + static_cast<float>(voronoi::wrappedOffset(j, seed.y, 64)) / 64 / sy};
            // A seed beyond the picture's own edge shows the edge.
            if (shown.x < 0.01f || shown.x > 0.99f || shown.y < 0.01f || shown.y > 0.99f) return std::nullopt;
            ++checked;
            return shown;
        }));
        EXPECT_GT(checked, frame.width * frame.height / 2);
    }
}

TEST_F(VoronoiMosaicTest, TheMapGoesFromNoneThroughTheBuildToLoadedWhileThePlainPictureShows) {
    auto effect = makeOnQueue<VoronoiMosaicEffect>(false);
    EXPECT_EQ(effect->state(), State::none);
    const DrawnFrame first = draw(*effect);
    EXPECT_EQ(effect->state(), State::building);
    EXPECT_EQ(effect->buildingRes(), 64);
    EXPECT_FALSE(effect->textureLoaded());
    EXPECT_TRUE(first.showsEverywhere(
        [&](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, first.maxX, first.maxY); }));
    queue.runAll();
    EXPECT_EQ(effect->state(), State::done);
    const DrawnFrame loaded = draw(*effect);
    EXPECT_EQ(effect->state(), State::loaded);
    EXPECT_EQ(effect->textureRes(), 64);
    EXPECT_TRUE(effect->textureLoaded());
    EXPECT_NE(loaded.rgba, first.rgba);
    EXPECT_TRUE(queue.jobs.empty());
}

TEST_F(VoronoiMosaicTest, ASizeChangeWaitsForTheRunningBuildAndAFlushBuildsNewSeeds) {
    auto effect = makeOnQueue<VoronoiGlassEffect>(false);
    EXPECT_EQ(effect->seedCount(), 20);
    draw(*effect);
    queue.runAll();
    const DrawnFrame small = draw(*effect);
    // Full screen on a desktop wants 256; the 64 map stays on screen while it builds.
    resize(*effect, landscape, true);
    draw(*effect);
    EXPECT_EQ(effect->buildingRes(), 256);
    EXPECT_EQ(effect->textureRes(), 64);
    EXPECT_TRUE(effect->textureLoaded());
    // Back in a menu cell before the build is done: no second build while one runs.
    resize(*effect, landscape, false);
    draw(*effect);
    EXPECT_EQ(queue.jobs.size(), std::size_t(1));
    queue.runAll();
    draw(*effect);
    EXPECT_EQ(effect->textureRes(), 256);
    EXPECT_EQ(effect->state(), State::loaded);
    // The frame after the upload starts the build for the side now wanted.
    draw(*effect);
    EXPECT_EQ(effect->state(), State::building);
    queue.runAll();
    const DrawnFrame rebuilt = draw(*effect);
    EXPECT_EQ(effect->textureRes(), 64);

    effect->flushCache();
    draw(*effect);
    EXPECT_FALSE(effect->textureLoaded());
    EXPECT_EQ(effect->state(), State::building);
    queue.runAll();
    const DrawnFrame fresh = draw(*effect);
    EXPECT_NE(fresh.rgba, rebuilt.rgba);
    EXPECT_NE(small.rgba, rebuilt.rgba);
}

TEST_F(VoronoiMosaicTest, AQueuedBuildKeepsItsEffectAlive) {
    std::weak_ptr<VoronoiMosaicEffect> gone;
    {
        auto effect = makeOnQueue<VoronoiMosaicEffect>(true);
        draw(*effect);
        gone = effect;
    }
    EXPECT_FALSE(gone.expired());
    queue.runAll();
    EXPECT_TRUE(gone.expired());
}

} // namespace
