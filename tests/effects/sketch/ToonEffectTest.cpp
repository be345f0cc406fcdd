/*
 * Draws the cartoon over ramps and steps and checks its colour levels, its black edges and its
 * answer to pinches. The zoom is global state: a pinch on one effect changes what
 * GlobalPictureZoom reports and what later draws show, so the test that pinches resets it at the
 * end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "effects/sketch/ToonEffect.h"
#include "engine/effect/GlobalPictureZoom.h"
#include "tests/effects/sketch/LookFixture.h"

// The cartoon finds edges a 640th of the picture apart, so its fixtures are 640 pixels wide.

namespace {

class ToonEffectTest : public LookFixture {};

TEST_F(ToonEffectTest, ColoursTakeTenLevelsAndEdgesTurnBlack) {
    usePicture(Picture::ramp(640, 4));
    const Shown ramp = draw(*std::make_shared<ToonEffect>());
    std::set<int> levels;
    for (int x = 0; x < 640; ++x) {
        const Rgba c = ramp.at(x, 2);
        // Levels lie 25.5 apart, a tenth of 255. Thus 100 (3.92 levels) rounds to 4 and shows as
        // 102, and 200 (7.84 levels) rounds to 8 and shows as 204.
        const double level = c.r / 25.5;
        EXPECT_NEAR(level, std::round(level), 0.1) << x;
        levels.insert(static_cast<int>(std::lround(level)));
    }
    EXPECT_EQ(levels.size(), 11u) << "black, white and the nine levels between";

    usePicture(Picture::step(640, 4, 320, {100, 100, 100, 255}, {200, 200, 200, 255}));
    const Shown step = draw(*std::make_shared<ToonEffect>());
    EXPECT_TRUE(step.near(319, 2, {0, 0, 0, 255}, 2));
    EXPECT_TRUE(step.near(320, 2, {0, 0, 0, 255}, 2));
    EXPECT_TRUE(step.near(300, 2, {102, 102, 102, 255}, 2));
    EXPECT_TRUE(step.near(340, 2, {204, 204, 204, 255}, 2));
}

TEST_F(ToonEffectTest, PinchesZoomTheCartoonAndNonNumbersChangeNothing) {
    auto toon = std::make_shared<ToonEffect>();
    toon->createShader();
    toon->setup();
    toon->zoomForZoom(0.5f);
    const float zoomed = GlobalPictureZoom::zoom();
    EXPECT_LT(zoomed, 1.0f);
    // A NaN or an infinity passed on would spoil the global zoom for whatever is drawn next, so
    // each must leave the earlier value standing.
    for (float pinch : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
        toon->zoomForZoom(pinch);
        EXPECT_FLOAT_EQ(GlobalPictureZoom::zoom(), zoomed) << pinch;
    }
    // The zoom reaches the picture: the middle of a ramp fills the view.
    usePicture(Picture::ramp(640, 4));
    const Shown shown = draw(*toon, false);
    EXPECT_GT(shown.at(0, 2).r, 51) << "the ramp's dark end is out of view";
    StandardEffect::resetZoom();
}

} // namespace
