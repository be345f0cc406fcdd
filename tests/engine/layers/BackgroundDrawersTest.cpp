// Every background of the registry, the kind made only by name and a user picture, each drawn by
// its three drawers: behind an effect inside the pipeline's blending stage, full view in the effect
// scene without blending, and as a thumbnail of the background menu. Each must look as its kind
// should; inside the blending stage an opaque kind looks as it does on its own, and the colour
// kinds (alpha 0) leave what is beneath unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "effects/shape/warps/KaleidoscopeEffect.h"
#include "engine/layers/Background.h"
#include "engine/layers/UserImageBackground.h"
#include "engine/render/Numeric.h"
#include "library/UserBackgroundPicture.h"
#include "tests/engine/layers/BackgroundGLTest.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/ReleasedGLLock.h"

namespace {

enum class Look {
    Flat,     // one colour with alpha 0
    Graded,   // rows of one colour each, changing steadily from bottom to top
    Picture,  // opaque and not one colour
    Stars,    // black with alpha 0 and a few white points
    Bands,    // opaque, saturated and of many hues
    Stripes,  // red and white only
    Nothing,  // the target as it was
};

const char* lookName(Look look) {
    switch (look) {
    case Look::Flat: return "flat";
    case Look::Graded: return "graded";
    case Look::Picture: return "picture";
    case Look::Stars: return "stars";
    case Look::Bands: return "bands";
    case Look::Stripes: return "stripes";
    case Look::Nothing: return "nothing";
    }
    return "?";
}

// The one effect of the effect rows that is loaded here.
constexpr const char* loadedEffectRow = "EffectBackground(KaleidoscopeEffect)";

Look lookOf(const std::string& className, const std::string& restoreKey) {
    if (className == "ColorBackground" || className == "ColorChangeBackground") return Look::Flat;
    if (className == "GradientBackground") return Look::Graded;
    if (className == "SpaceBackground" || className == "Space3DBackground") return Look::Stars;
    if (className == "RainbowBackground" || className == "RainbowRadialBackground") return Look::Bands;
    if (className == "StripesBackground") return Look::Stripes;
    // An effect that has not loaded draws nothing.
    if (className == "EffectBackground" && restoreKey != loadedEffectRow) return Look::Nothing;
    return Look::Picture;
}

using Pixels = std::vector<std::uint8_t>;

int distance(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

double luminanceDeviation(const Pixels& p) {
    double sum = 0, sum2 = 0;
    const std::size_t n = p.size() / 4;
    for (std::size_t i = 0; i < p.size(); i += 4) {
        const double l = (p[i] + p[i + 1] + p[i + 2]) / 765.0;
        sum += l;
        sum2 += l * l;
    }
    return std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
}

::testing::AssertionResult looksLike(Look look, const Pixels& p, int w, int h, Rgba clear) {
    const Rgba first = pixelOf(p, w, 0, 0);
    auto all = [&](auto&& predicate) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!predicate(pixelOf(p, w, x, y), x, y)) return false;
        return true;
    };
    auto count = [&](auto&& predicate) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += predicate(pixelOf(p, w, x, y)) ? 1 : 0;
        return n;
    };
    const bool opaque = all([](Rgba c, int, int) { return c.a == 255; });
    switch (look) {
    case Look::Flat:
        if (first.a != 0) return ::testing::AssertionFailure() << "alpha " << first.a << ", not 0";
        if (!all([&](Rgba c, int, int) { return distance(c, first) <= 1; }))
            return ::testing::AssertionFailure() << "not one colour";
        return ::testing::AssertionSuccess();
    case Look::Graded: {
        if (!opaque) return ::testing::AssertionFailure() << "not opaque";
        if (!all([&](Rgba c, int, int y) { return distance(c, pixelOf(p, w, 0, y)) <= 1; }))
            return ::testing::AssertionFailure() << "a row of more than one colour";
        const Rgba bottom = pixelOf(p, w, 0, 0), top = pixelOf(p, w, 0, h - 1);
        if (distance(bottom, top) < 20) return ::testing::AssertionFailure() << "bottom and top alike";
        // Each channel runs one way only from the bottom row to the top one.
        for (int y = 1; y < h; ++y) {
            const Rgba below = pixelOf(p, w, 0, y - 1), here = pixelOf(p, w, 0, y);
            for (auto [from, to, start, end] : {std::array{below.r, here.r, bottom.r, top.r},
                                                std::array{below.g, here.g, bottom.g, top.g},
                                                std::array{below.b, here.b, bottom.b, top.b}})
                if ((end - start) * (to - from) < -1) return ::testing::AssertionFailure() << "turns back at row " << y;
        }
        return ::testing::AssertionSuccess();
    }
    case Look::Picture:
        if (!opaque) return ::testing::AssertionFailure() << "not opaque";
        if (luminanceDeviation(p) < 0.004)
            return ::testing::AssertionFailure() << "one colour (deviation " << luminanceDeviation(p) << ")";
        return ::testing::AssertionSuccess();
    case Look::Stars: {
        const int white = count([](Rgba c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; });
        const int black = count([](Rgba c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; });
        if (white + black != w * h) return ::testing::AssertionFailure() << "neither black nor a white star";
        // Points of 5 pixels in a thumbnail cover much of it, but never most of it.
        if (white == 0 || white > w * h / 2)
            return ::testing::AssertionFailure() << white << " white pixels of " << w * h;
        return ::testing::AssertionSuccess();
    }
    case Look::Bands: {
        if (!opaque) return ::testing::AssertionFailure() << "not opaque";
        std::set<int> hues;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba c = pixelOf(p, w, x, y);
                const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
                if (high < 200 || low > 60) return ::testing::AssertionFailure() << "a pale pixel at " << x << "," << y;
                hues.insert((c.r > 127) * 4 + (c.g > 127) * 2 + (c.b > 127));
            }
        if (hues.size() < 5) return ::testing::AssertionFailure() << "only " << hues.size() << " hues";
        return ::testing::AssertionSuccess();
    }
    case Look::Stripes: {
        const int red = count([](Rgba c) { return distance(c, {255, 0, 0, 255}) <= 1; });
        const int white = count([](Rgba c) { return distance(c, {255, 255, 255, 255}) <= 1; });
        if (red + white != w * h || red == 0 || white == 0)
            return ::testing::AssertionFailure() << red << " red and " << white << " white of " << w * h;
        return ::testing::AssertionSuccess();
    }
    case Look::Nothing:
        if (!all([&](Rgba c, int, int) { return distance(c, clear) == 0; }))
            return ::testing::AssertionFailure() << "the target changed";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure();
}

// What the blending stage must leave: an opaque kind as drawn alone, alpha-0 colours nothing of
// their own, stars only their white points.
::testing::AssertionResult blendsAsItShould(Look look, const Pixels& blended, const Pixels& alone, Rgba clear) {
    for (std::size_t i = 0; i < blended.size(); i += 4) {
        const Rgba b{blended[i], blended[i + 1], blended[i + 2], blended[i + 3]};
        const Rgba a{alone[i], alone[i + 1], alone[i + 2], alone[i + 3]};
        const bool ok = look == Look::Flat || look == Look::Nothing ? distance(b, clear) == 0
                        : look == Look::Stars ? distance(b, clear) == 0 || distance(b, {255, 255, 255, 255}) == 0
                                              : distance(b, a) <= 2;
        if (!ok)
            return ::testing::AssertionFailure()
                   << "pixel " << i / 4 << " is " << b.r << "," << b.g << "," << b.b << "," << b.a;
    }
    return ::testing::AssertionSuccess();
}

class BackgroundDrawers : public BackgroundGLTest {};

TEST_F(BackgroundDrawers, EveryKindLooksAsItShouldInEachDrawer) {
    // A user picture in the store before the registry is built: it becomes the last entry.
    ASSERT_NE(addUserBackgroundPicture(testpictures::quadrants(80, 60), nullptr), nullptr);
    Background::resetForTesting();
    // Built without a current context, as when archived adjustments are read on the main thread:
    // each entry makes its program when it is first drawn.
    std::vector<std::shared_ptr<Background>> entries;
    randomSeed(22);
    {
        ReleasedGLLock released(context());
        entries = Background::backgrounds();
    }
    ASSERT_EQ(entries.size(), 75u);
    ASSERT_TRUE(entries.back()->userDefined());
    entries.push_back(Background::createBackgroundFromString("StripesBackground"));
    ASSERT_NE(entries.back(), nullptr);

    constexpr int width = 64, height = 48;
    RenderTarget full(width, height);
    RenderTarget thumbnail(100, 75);
    // Shown on a screen of another size: the effect rows lend it theirs for their draws only.
    RenderTarget screen(96, 60);
    auto kaleidoscope = std::make_shared<KaleidoscopeEffect>();
    prepare(*kaleidoscope, screen);
    kaleidoscope->addEffect();
    // Bound last: making a target binds its texture on the active unit.
    setSource(width, height, testpictures::quadrants(width, height).pixels);
    const Rgba clear{0, 0, 255, 255};
    // Half a second in: the approaching stars have come into view.
    for (auto& background : entries) background->advanceTime(0.5f, 1);
    withTexturesLoaded([&] {
        for (auto& background : entries) drawAs(Drawer::Scene, *background, full, clear);
    });

    for (auto& background : entries) {
        SCOPED_TRACE(background->restoreKey() + " (" + background->className() + ")");
        const Look look = lookOf(background->className(), background->restoreKey());
        SCOPED_TRACE(lookName(look));
        const Pixels alone = drawAs(Drawer::Scene, *background, full, clear);
        EXPECT_TRUE(looksLike(look, alone, width, height, clear)) << BackgroundGLTest::name(Drawer::Scene);
        const Pixels blended = drawAs(Drawer::Pipeline, *background, full, clear);
        EXPECT_TRUE(blendsAsItShould(look, blended, alone, clear)) << BackgroundGLTest::name(Drawer::Pipeline);
        const Pixels small = drawAs(Drawer::StripThumbnail, *background, thumbnail, clear);
        EXPECT_TRUE(looksLike(look, small, thumbnail.width(), thumbnail.height(), clear))
            << BackgroundGLTest::name(Drawer::StripThumbnail);
    }
    EXPECT_EQ(kaleidoscope->size(), (platform::Size{96, 60}));
}

} // namespace
