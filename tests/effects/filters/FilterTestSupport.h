#pragma once

#include <cstdint>
#include <vector>

#include "effects/filters/PictureColor.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

class Effect;

// Filter effects drawn on the headless context over a small picture that is both the source
// texture on unit 0 and, unless dropped, the source's CPU copy (pixel for pixel, bottom row first).
class FilterTest : public HeadlessGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void setPicture(int width, int height, const std::vector<Rgba>& pixels);
    // A picture with one colour a column, `rows` rows high.
    void setColumns(const std::vector<Rgba>& columns, int rows = 1);
    // The source keeps its texture but no CPU copy.
    void dropCpuCopy();

    // Sizes the effect for the target and builds it as the effect list does: program, then set-up.
    void prepare(Effect& effect, const RenderTarget& target, bool fullScreen = true);
    // One frame: the clock steps by `seconds` (none for 0) and the effect draws into the target over
    // the picture, after the target is cleared to `clear`.
    void drawFrame(Effect& effect, const RenderTarget& target, float seconds = 1.0f / 30, Rgba clear = {0, 0, 0, 255});
    // Steps the clock and draws, frame after frame, for `seconds` at 30 frames a second.
    void run(Effect& effect, const RenderTarget& target, float seconds);
    // The colour of a pixel, whatever blending made of the target's alpha (the screen shows none).
    static void expectRgbNear(int x, int y, Rgba expected, int tolerance);

    TestEnvironmentScope environment;
    GLuint picture = 0;
    std::int64_t frame = 0;
};

// The class names of the filters the effect list offers, and GreenScreenEffect, made only by name.
extern const std::vector<const char*> filterEffectNames;
inline constexpr const char* greenScreenName = "GreenScreenEffect";

// A full-value colour of the hue (sextants, 0 to 6).
Rgba hueColor(float hue);
Rgba toRgba(const PictureColor& colour);
