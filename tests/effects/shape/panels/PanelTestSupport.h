#pragma once

// What the panel effects' tests share: a fixture with stored pictures and a seeded generator, and
// where a point in front of the viewer lands in the effect area.

#include <cstdlib>

#include "engine/effect/StandardEffect.h"
#include "engine/render/Numeric.h"
#include "tests/effects/shape/panels/PanelPictures.h"
#include "tests/support/WarpFixture.h"

class PanelTest : public WarpTest {
protected:
    static constexpr platform::Size wide{192, 128};
    static constexpr Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    static constexpr Rgba yellow{255, 255, 0, 255}, cyan{0, 255, 255, 255}, magenta{255, 0, 255, 255},
        grey{128, 128, 128, 255};
    static constexpr Quadrants first{red, green, blue, white};
    static constexpr Quadrants second{yellow, cyan, magenta, grey};

    void SetUp() override {
        WarpTest::SetUp();
        randomSeed(7);
    }

    // The effect point where a point of the scene (z its distance in front of the viewer) is drawn,
    // under the effect's matrix of its last draw.
    static platform::Point projected(const StandardEffect& effect, float x, float y, float z) {
        const Vec4 p = mat4MultiplyVec4(effect.mvpMatrix(), {x, y, -z, 1});
        return {p[0] / p[3] * effect.maxX(), p[1] / p[3] * effect.maxY()};
    }

    static bool near(const Rgba& a, const Rgba& b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
               std::abs(a.a - b.a) <= tolerance;
    }
    static bool clear(const Rgba& a) { return a.a == 0 && a.r == 0 && a.g == 0 && a.b == 0; }
};
