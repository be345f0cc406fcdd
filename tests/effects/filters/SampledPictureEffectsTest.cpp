#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "effects/filters/CubismEffect.h"
#include "effects/filters/HideEffect.h"
#include "effects/filters/MovingDotsEffect.h"
#include "effects/filters/PictureSample.h"
#include "effects/filters/SparkleEffect.h"
#include "engine/render/Numeric.h"
#include "platform/runloop/TouchInput.h"
#include "tests/effects/filters/FilterTestSupport.h"

// The effects that build their picture from samples: the hide disc and the sparkles read the
// source's CPU copy (here a fake of it), the mosaic and the dots draw many small primitives.

namespace {

constexpr Rgba white{255, 255, 255, 255};
constexpr Rgba black{0, 0, 0, 255};

// width x height pixels of `background`, with `paint` deciding some of them.
std::vector<Rgba> pixelsOf(int width, int height, Rgba background, const std::function<std::optional<Rgba>(int, int)>& paint) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(paint(x, y).value_or(background));
    return pixels;
}

bool near(const PictureColor& a, const PictureColor& b) {
    return std::fabs(a.red - b.red) < 0.01f && std::fabs(a.green - b.green) < 0.01f && std::fabs(a.blue - b.blue) < 0.01f;
}

class SampledPictureEffectsTest : public FilterTest {
protected:
    // Every pixel of the target as the picture shows it (the target has the picture's size).
    void expectPlainPicture(const RenderTarget& target, const std::vector<Rgba>& pixels) {
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                expectPixelNear(x, y, pixels[static_cast<std::size_t>(y * target.width() + x)], 1);
    }
};

TEST_F(SampledPictureEffectsTest, HideFillsTheDiscFromItsSurroundings) {
    // A red spot of 0.4 of the disc's radius (11.3 pixels) in the middle of white. The disc is filled
    // from half its radius outwards, so no red is left; seen only through the blended seam, the
    // spot would still tint its middle.
    const float cx = 32.5f, cy = 32.5f;
    const auto pixels = pixelsOf(64, 64, white, [&](int x, int y) -> std::optional<Rgba> {
        if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) < 4.5f) return Rgba{255, 0, 0, 255};
        return std::nullopt;
    });
    setPicture(64, 64, pixels);
    RenderTarget target(64, 64);
    HideEffect hide;
    prepare(hide, target);
    hide.tapAtPoint({cx / 64 * 2 - 1, cy / 64 * 2 - 1});
    drawFrame(hide, target);
    EXPECT_TRUE(near(hide.rimColor(), {1, 1, 1}));
    for (int y = 26; y <= 38; ++y)
        for (int x = 26; x <= 38; ++x) expectRgbNear(x, y, white, 3);
    // Outside the disc the picture is as it was.
    expectRgbNear(2, 2, white, 1);
}

TEST_F(SampledPictureEffectsTest, HideCountsOnlyTheRimSamplesOnThePicture) {
    // White, with a blue strip along the right edge: a disc at the left edge must not take rim
    // samples past the edge, which would read the picture's other side.
    const auto pixels = pixelsOf(32, 32, white, [](int x, int) -> std::optional<Rgba> {
        if (x >= 26) return Rgba{0, 0, 255, 255};
        return std::nullopt;
    });
    setPicture(32, 32, pixels);
    RenderTarget target(32, 32);
    HideEffect hide;
    prepare(hide, target);
    hide.tapAtPoint({-0.96f, 0});
    drawFrame(hide, target);
    EXPECT_TRUE(near(hide.rimColor(), {1, 1, 1}));
    expectRgbNear(0, 16, white, 2);

    // Moved off the picture altogether, no rim sample counts: the disc keeps the colour it had.
    hide.tapAtPoint({0, -1.6f});
    drawFrame(hide, target);
    EXPECT_TRUE(near(hide.rimColor(), {1, 1, 1}));
}

TEST_F(SampledPictureEffectsTest, WithoutTheCpuCopyHideAndSparkleShowThePlainPicture) {
    const auto pixels = pixelsOf(16, 16, black, [](int x, int y) -> std::optional<Rgba> {
        return Rgba{x * 16, y * 16, 128, 255};
    });
    setPicture(16, 16, pixels);
    dropCpuCopy();
    RenderTarget target(16, 16);
    HideEffect hide;
    SparkleEffect sparkle;
    for (StandardEffect* effect : {static_cast<StandardEffect*>(&hide), static_cast<StandardEffect*>(&sparkle)}) {
        SCOPED_TRACE(effect->className());
        prepare(*effect, target);
        effect->tapAtPoint({0, 0});
        run(*effect, target, 1);
        expectPlainPicture(target, pixels);
    }
}

TEST_F(SampledPictureEffectsTest, SparkleTakesTheBrightestCandidate) {
    // Black but for a bright patch in the lower right quarter of the right half.
    const auto pixels = pixelsOf(32, 32, black, [](int x, int y) -> std::optional<Rgba> {
        if (x >= 24 && y < 8) return Rgba{250, 250, 250, 255};
        return std::nullopt;
    });
    setPicture(32, 32, pixels);
    RenderTarget target(32, 32);
    randomSeed(3);
    SparkleEffect sparkle;
    prepare(sparkle, target);
    run(sparkle, target, 0.2f);
    const SparkleEffect::Sparkle& first = sparkle.sparkles()[0];
    ASSERT_GE(first.start, 0) << "no star was placed";
    const platform::Point t = texturePointForEffectPoint(sparkle, first.pt);
    EXPECT_GE(t.x, 0.75f);
    EXPECT_LT(t.y, 0.25f);
    // A new star is drawn white at its place.
    expectPixelNear(static_cast<int>(t.x * 32), static_cast<int>(t.y * 32), white, 1);
}

TEST_F(SampledPictureEffectsTest, SparklesStayNearATapUntilTheUserLeaves) {
    // A bright patch at the upper left would draw the stars there; the tap at the lower right wins.
    const auto pixels = pixelsOf(32, 32, {100, 100, 100, 255}, [](int x, int y) -> std::optional<Rgba> {
        if (x < 8 && y >= 24) return Rgba{250, 250, 250, 255};
        return std::nullopt;
    });
    setPicture(32, 32, pixels);
    RenderTarget target(32, 32);
    randomSeed(11);
    SparkleEffect sparkle;
    prepare(sparkle, target);
    const platform::Point tap{0.5f, -0.5f};
    sparkle.tapAtPoint(tap);
    // The places (texture units) of the stars born over two seconds.
    std::set<float> seen;
    auto newStars = [&] {
        std::vector<platform::Point> places;
        for (int i = 0; i < 60; ++i) {
            drawFrame(sparkle, target);
            for (const SparkleEffect::Sparkle& s : sparkle.sparkles())
                if (s.start >= 0 && seen.insert(s.start).second) places.push_back(texturePointForEffectPoint(sparkle, s.pt));
        }
        return places;
    };
    const std::vector<platform::Point> tapped = newStars();
    EXPECT_GE(tapped.size(), 10u);
    for (const platform::Point& t : tapped) {
        EXPECT_LE(std::fabs(t.x - 0.75f), 0.1f + 1e-5f);
        EXPECT_LE(std::fabs(t.y - 0.25f), 0.1f + 1e-5f);
    }

    sparkle.returnToMenu();
    const std::vector<platform::Point> free = newStars();
    EXPECT_FALSE(free.empty());
    for (const platform::Point& t : free) EXPECT_TRUE(t.x < 0.25f && t.y >= 0.75f) << t.x << ", " << t.y;
}

TEST_F(SampledPictureEffectsTest, SparklesComeOneAnIntervalAndLiveHalfASecond) {
    setPicture(8, 8, pixelsOf(8, 8, {200, 200, 200, 255}, [](int, int) { return std::nullopt; }));
    RenderTarget target(8, 8);
    SparkleEffect sparkle;
    prepare(sparkle, target);
    std::vector<std::pair<int, float>> births;  // slot, start
    std::array<float, SparkleEffect::slotCount> last{};
    last.fill(-10);
    for (int i = 0; i < 90; ++i) {
        drawFrame(sparkle, target);
        for (int slot = 0; slot < SparkleEffect::slotCount; ++slot) {
            const float start = sparkle.sparkles()[static_cast<std::size_t>(slot)].start;
            if (start == last[static_cast<std::size_t>(slot)] || start < 0) continue;
            // A slot is given a new star only once its star has lived its half second.
            EXPECT_GE(start - last[static_cast<std::size_t>(slot)], SparkleEffect::lifetime - 1e-4f);
            last[static_cast<std::size_t>(slot)] = start;
            births.emplace_back(slot, start);
        }
    }
    ASSERT_GE(births.size(), 8u);
    for (std::size_t i = 1; i < births.size(); ++i)
        EXPECT_GE(births[i].second - births[i - 1].second, SparkleEffect::interval - 1e-4f);
    std::set<int> slots;
    for (const auto& birth : births) slots.insert(birth.first);
    EXPECT_EQ(slots.size(), 4u);
}

TEST_F(SampledPictureEffectsTest, APinchScalesTheStarsWithinLimits) {
    struct Case {
        const char* name;
        float zoom;
        float scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"spread", std::log(2.0f), 2}, {"pinch", -std::log(4.0f), 0.25f},  {"far apart", 100, SparkleEffect::maxScale},
        {"together", -100, SparkleEffect::minScale}, {"not a number", nan, 1}, {"endless", inf, 1},
        {"endless inwards", -inf, 1},
    };
    RenderTarget target(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SparkleEffect sparkle;
        prepare(sparkle, target);
        sparkle.rotateBy(0.3f, c.zoom);
        EXPECT_FLOAT_EQ(sparkle.scale(), c.scale);
    }
}

TEST_F(SampledPictureEffectsTest, CubismBuildsThePictureFromBlendedSquares) {
    // Red left of the middle, blue right of it.
    setPicture(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    RenderTarget target(200, 100);
    // The squares' angles come from the process-wide generator.
    randomSeed(6);
    CubismEffect cubism;
    prepare(cubism, target);
    const auto before = cubism.randomNums();
    drawFrame(cubism, target, 0.5f);
    // Far from the middle, a dozen translucent squares of one colour cover each pixel.
    for (int y : {5, 50, 95}) {
        expectRgbNear(10, y, {255, 0, 0, 255}, 6);
        expectRgbNear(190, y, {0, 0, 255, 255}, 6);
    }
    // At the middle, squares of both colours overlap and blend. How much of each shows depends on
    // the angles: squares reach 50 pixels from their centres at their corners but only 35 along
    // their sides, so the nearest of each colour always cover the middle and some farther ones
    // do at some angles only. At worst three squares of 0.4 alpha follow the last red one that
    // always covers it, which leaves 0.4 x 0.6^3 of red (22 of 255), whatever the angles.
    const Rgba middle = pixelAt(100, 50);
    EXPECT_GT(middle.r, 20);
    EXPECT_GT(middle.b, 20);
    // Every even angle turns at the rate of the odd entry after it; those rates stay.
    const auto& after = cubism.randomNums();
    for (int k = 0; k + 1 < CubismEffect::randomNumCount; k += 2) {
        EXPECT_FLOAT_EQ(after[k], before[k] + 0.5f * before[k + 1]);
        EXPECT_EQ(after[k + 1], before[k + 1]);
    }
}

class MovingDotsTest : public SampledPictureEffectsTest {
protected:
    // A dots effect over a 40 x 20 target (effect units: x within 2, y within 1).
    void SetUp() override {
        SampledPictureEffectsTest::SetUp();
        if (HasFatalFailure()) return;
        setPicture(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}});
        targetStorage.emplace(40, 20);
        prepare(dots, target());
    }
    void TearDown() override {
        targetStorage.reset();
        SampledPictureEffectsTest::TearDown();
    }
    const RenderTarget& target() const { return *targetStorage; }

    std::optional<RenderTarget> targetStorage;
    MovingDotsEffect dots;
};

TEST_F(MovingDotsTest, MakesDotsForTheDevice) {
    EXPECT_EQ(dots.dots().size(), static_cast<std::size_t>(MovingDotsEffect::desktopDots));
    for (const auto& dot : dots.dots()) EXPECT_GE(std::hypot(dot.vx, dot.vy), 0.02f);
    environment->phone = true;
    MovingDotsEffect phoneDots;
    prepare(phoneDots, target());
    EXPECT_EQ(phoneDots.dots().size(), static_cast<std::size_t>(MovingDotsEffect::phoneDots));
}

TEST_F(MovingDotsTest, DotsBounceOffTheEdgesAndComeBackInside) {
    auto& all = dots.dots();
    all.resize(3);
    all[0] = {1.99f, 0, 1, 0};     // about to leave on the right, fast enough to slow down
    all[1] = {3, -3, 0.1f, -0.1f};  // placed outside: brought to the corner
    all[2] = {0, 0.999f, 0, 0.2f};  // about to leave at the top, slow
    drawFrame(dots, target());
    EXPECT_FLOAT_EQ(all[0].x, 2);
    EXPECT_FLOAT_EQ(all[0].vx, -0.95f);
    EXPECT_FLOAT_EQ(all[1].x, 2);
    EXPECT_FLOAT_EQ(all[1].y, -1);
    EXPECT_FLOAT_EQ(all[1].vx, -0.1f);
    EXPECT_FLOAT_EQ(all[1].vy, 0.1f);
    EXPECT_FLOAT_EQ(all[2].y, 1);
    EXPECT_FLOAT_EQ(all[2].vy, -0.2f);
    run(dots, target(), 1);
    for (const auto& dot : all) {
        EXPECT_LE(std::fabs(dot.x), 2);
        EXPECT_LE(std::fabs(dot.y), 1);
    }
    EXPECT_LT(all[0].x, 1.8f);
}

TEST_F(MovingDotsTest, AMenuCellMovesOnlyAQuarterOfTheDots) {
    prepare(dots, target(), false);
    const std::vector<MovingDotsEffect::Dot> before = dots.dots();
    drawFrame(dots, target());
    const std::size_t quarter = before.size() / 4;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool moved = dots.dots()[i].x != before[i].x || dots.dots()[i].y != before[i].y;
        EXPECT_EQ(moved, i < quarter) << i;
    }
}

TEST_F(MovingDotsTest, AFingerPushesTheNearbyDotsAway) {
    auto& all = dots.dots();
    // The reach is 64 / 20 effect units of a 40 x 20 effect: 3.2.
    all = {{1, 0, 0, 0}, {-0.6f, 0.8f, 0, 0}, {3.3f, 0, 0, 0}, {0, 0, 0.1f, 0}};
    platform::Touch finger;
    dots.touch(finger, {0, 0});
    EXPECT_FLOAT_EQ(all[0].vx, 0.5f);
    EXPECT_FLOAT_EQ(all[0].vy, 0);
    EXPECT_NEAR(all[1].vx, -0.3f, 1e-6f);
    EXPECT_NEAR(all[1].vy, 0.4f, 1e-6f);
    EXPECT_EQ(all[2].vx, 0);
    // Right under the finger there is no direction to push in.
    EXPECT_EQ(all[3].vx, 0.1f);
    dots.touchMoved(finger, {2, 0});
    EXPECT_FLOAT_EQ(all[0].vx, 0);
}

TEST_F(MovingDotsTest, EachDotShowsThePictureBeneathIt) {
    auto& all = dots.dots();
    // Off the pixel boundaries: at pixels (10, 10) and (30, 10).
    all = {{-0.975f, 0.05f, 0, 0}, {1.025f, 0.05f, 0, 0}};
    drawFrame(dots, target(), 1.0f / 30, {0, 0, 0, 0});
    expectPixelNear(10, 10, {255, 0, 0, 255}, 2);
    expectPixelNear(30, 10, {0, 0, 255, 255}, 2);
    expectPixelNear(20, 10, {0, 0, 0, 0}, 0);
}

} // namespace
