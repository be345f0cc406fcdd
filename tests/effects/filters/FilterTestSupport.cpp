/*
 * Feeds a filter effect a small picture in two forms, a GL texture and the bytes the fake
 * environment hands out as the CPU copy, and draws the effect over it. A test calls setPicture or
 * setColumns first, then prepare, then drawFrame or run, and reads pixels back from the target.
 * The texture name and the frame counter live in the fixture, so each test starts with neither.
 */
#include "tests/effects/filters/FilterTestSupport.h"

#include <cmath>

#include "engine/effect/Effect.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"

const std::vector<const char*> filterEffectNames = {
    "HideEffect",        "SparkleEffect",         "CubismEffect",      "MovingDotsEffect",  "SaturateEffect",
    "QuantizeColorsEffect", "HueShiftEffect",     "HueSelectEffect",   "LumSelectEffect",   "ThresholdEffect",
    "MaxValueEffect",    "EmbossEffect",          "LitEmbossEffect",   "EngravingEffect",   "ColorSeparationEffect",
    "BrelvoEffect",      "TVEffect",              "ValueInvertEffect", "RainbowEffect",     "TapColorEffect",
    "ChromaKeyEffect",
};

void FilterTest::SetUp() {
    HeadlessGLTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be checked
    // here before any GL work.
    if (HasFatalFailure()) return;
    static bool loaded = false;
    // The flag is static while gtest builds a new fixture for each test, so the shared shaders are
    // loaded just once per process.
    if (!loaded) Shader::loadSharedShaders();
    loaded = true;
}

void FilterTest::TearDown() {
    disableAllVertexAttribArrays();
    glDisable(GL_BLEND);
    if (picture) glDeleteTextures(1, &picture);
    HeadlessGLTest::TearDown();
}

void FilterTest::setPicture(int width, int height, const std::vector<Rgba>& pixels) {
    std::vector<std::uint8_t> bytes;
    environment->picture.clear();
    for (const Rgba& p : pixels) {
        bytes.insert(bytes.end(), {std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b), std::uint8_t(p.a)});
        environment->picture.push_back({std::uint8_t(p.r), std::uint8_t(p.g), std::uint8_t(p.b)});
    }
    environment->pictureWidth = width;
    environment->pictureHeight = height;
    if (picture) glDeleteTextures(1, &picture);
    glActiveTexture(GL_TEXTURE0);
    // The filter settings below act on whatever texture is bound to unit 0, so they need
    // createTexture to leave the new one bound.
    picture = createTexture(width, height, bytes);
    // Exact texels: neighbourhood looks read single pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void FilterTest::setColumns(const std::vector<Rgba>& columns, int rows) {
    std::vector<Rgba> pixels;
    for (int row = 0; row < rows; ++row) pixels.insert(pixels.end(), columns.begin(), columns.end());
    setPicture(static_cast<int>(columns.size()), rows, pixels);
}

void FilterTest::dropCpuCopy() { environment->picture.clear(); }

void FilterTest::prepare(Effect& effect, const RenderTarget& target, bool fullScreen) {
    const platform::Size size{static_cast<float>(target.width()), static_cast<float>(target.height())};
    effect.setSize(size);
    effect.setFullSize(size);
    effect.setStableSize(size);
    effect.setFullScreen(fullScreen);
    effect.createShader();
    effect.setup();
}

void FilterTest::drawFrame(Effect& effect, const RenderTarget& target, float seconds, Rgba clear) {
    // With 0 seconds the frame number stays put as well as the clock.
    if (seconds > 0) effect.advanceTime(seconds, ++frame);
    target.bind();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    // Bound again for every frame, so a texture left bound by set-up or an earlier draw can't
    // stand in for the picture.
    glBindTexture(GL_TEXTURE_2D, picture);
    effect.draw();
    disableAllVertexAttribArrays();
}

void FilterTest::run(Effect& effect, const RenderTarget& target, float seconds) {
    // Rounding keeps a product just under a whole number from losing a frame: 0.2 seconds gives 6.
    const int frames = static_cast<int>(std::lround(seconds * 30));
    for (int i = 0; i < frames; ++i) drawFrame(effect, target);
}

void FilterTest::expectRgbNear(int x, int y, Rgba expected, int tolerance) {
    // Taking the pixel's own alpha as the expected one makes that part of the comparison always
    // pass.
    expected.a = pixelAt(x, y).a;
    expectPixelNear(x, y, expected, tolerance);
}

Rgba hueColor(float hue) {
    float r = 0, g = 0, b = 0;
    // Sextants become degrees: a hue of 2 is 120 degrees, which gives {0, 255, 0, 255}.
    hsvToRgb(hue * 60, 1, 1, r, g, b);
    return {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)), 255};
}

Rgba toRgba(const PictureColor& c) {
    return {int(std::lround(c.red * 255)), int(std::lround(c.green * 255)), int(std::lround(c.blue * 255)), 255};
}
