/*
 * Sets up, steps and tears down the GL surroundings shared by the tests of effects with history. A
 * test first chooses a source picture and prepares an effect or a group for its target; then each
 * drawn frame advances the clock, clears the target, binds the source and draws. State held
 * outside the fixture is reset both before and after a test, so that neither an earlier nor a
 * later one depends on what this one left.
 */
#include "tests/effects/time/TimeEffectTest.h"

#include <cstdlib>
#include <ostream>

#include "engine/render/VertexAttribTable.h"
#include "effects/time/UnsharpMaskEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/engine/effect/PipelineTestSupport.h"

void TimeEffectTest::SetUp() {
    HeadlessGLTest::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be asked
    // for here before any GL work.
    if (HasFatalFailure()) return;
    // Static, so the shared programs are loaded once per process and not for each test.
    static bool sharedShadersLoaded = false;
    if (!sharedShadersLoaded) Shader::loadSharedShaders();
    sharedShadersLoaded = true;
    RenderTexture::resetScratchPoolForTesting();
    UnsharpMaskEffect::resetSharedBlurForTesting();
    setSolidSource({0, 0, 0, 255});
}

void TimeEffectTest::TearDown() {
    disableAllVertexAttribArrays();
    glDisable(GL_BLEND);
    if (source_) glDeleteTextures(1, &source_);
    RenderTexture::resetScratchPoolForTesting();
    UnsharpMaskEffect::resetSharedBlurForTesting();
    StandardEffect::resetZoom();
    HeadlessGLTest::TearDown();
}

void TimeEffectTest::setSource(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (source_) glDeleteTextures(1, &source_);
    glActiveTexture(GL_TEXTURE0);
    source_ = createTexture(width, height, rgba);
}

void TimeEffectTest::prepare(Effect& effect, const RenderTarget& target, bool fullScreen) {
    prepareEffect(effect, {static_cast<float>(target.width()), static_cast<float>(target.height())}, fullScreen);
}

std::shared_ptr<MultiEffect> TimeEffectTest::group(const char* className, const RenderTarget& target) {
    auto multi = std::make_shared<MultiEffect>();
    // Programs and children come first; the sizes and the full-screen state are then set on a
    // complete group.
    multi->createShader();
    multi->setupWithArg(className);
    const platform::Size size{static_cast<float>(target.width()), static_cast<float>(target.height())};
    multi->setSize(size);
    multi->setFullSize(size);
    multi->setStableSize(size);
    multi->setFullScreen(true);
    multi->setEffectMods(std::make_shared<EffectMods>());
    return multi;
}

void TimeEffectTest::beginFrame(Effect& effect, const RenderTarget& target, float dt) {
    // The environment and the effect must be given the same number; raising it first makes the
    // first frame number 1.
    environment->frameNumber = ++frame;
    effect.advanceTime(dt, frame);
    target.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    // Bound last, so the advance can't leave another texture on unit 0 for the draw.
    glBindTexture(GL_TEXTURE_2D, source_);
}

void TimeEffectTest::drawFrame(Effect& effect, const RenderTarget& target, float dt) {
    beginFrame(effect, target, dt);
    effect.draw();
}

void TimeEffectTest::drawFrameThroughPipeline(Effect& effect, const RenderTarget& target, float dt) {
    beginFrame(effect, target, dt);
    effect.processWithEmbed(true, false, false, false);
}

Rgba TimeEffectTest::pixel(const RenderTarget& target, int x, int y) {
    target.bind();
    return pixelAt(x, y);
}

bool near(const Rgba& actual, const Rgba& expected, int tolerance) {
    // Alpha isn't compared. With a tolerance of 8, 136 passes for 128 and 137 doesn't.
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Rgba& colour) {
    return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ", " << colour.a << ")";
}
