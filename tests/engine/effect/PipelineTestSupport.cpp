/*
 * Sets up and clears away the state that pipeline tests share: the current effect environment, the
 * blur and colour map effects, the scratch textures and the source picture. The base fixture runs
 * first in set-up and last in tear-down, so the GL calls fall between the two. Effects are built,
 * sized and given new mods by one helper, with the full-screen form taking its size from the
 * target.
 */
#include "tests/engine/effect/PipelineTestSupport.h"

#include "engine/effect/CircleBlurEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/LineBlurEffect.h"
#include "engine/effect/PlainColorMapEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"

void recordDraw(const Effect& effect, std::vector<DrawRecord>& records) {
    DrawRecord record;
    // Both queries answer for the framebuffer bound at this moment, so the record has to be taken
    // before the draw.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &record.framebuffer);
    glGetIntegerv(GL_DEPTH_BITS, &record.depthBits);
    record.sourceUnit = effect.sourceTextureUnit();
    records.push_back(record);
}

void PipelineGLTest::SetUp() {
    HeadlessGLTest::SetUp();
    // Static, so the shared shaders load once per process, not once per test.
    static bool sharedShadersLoaded = false;
    if (!sharedShadersLoaded) Shader::loadSharedShaders();
    sharedShadersLoaded = true;
    EffectEnvironment::setCurrent(environment);
    PlainColorMapEffect::resetForTesting();
    LineBlurEffect::resetForTesting();
    CircleBlurEffect::resetForTesting();
    RenderTexture::resetScratchPoolForTesting();
}

void PipelineGLTest::TearDown() {
    disableAllVertexAttribArrays();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    if (source_) glDeleteTextures(1, &source_);
    RenderTexture::resetScratchPoolForTesting();
    EffectEnvironment::setCurrent(nullptr);
    HeadlessGLTest::TearDown();
}

void PipelineGLTest::setSource(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Selected first so that the bind below lands on unit 0, whichever unit the test used last.
    glActiveTexture(GL_TEXTURE0);
    source_ = createTexture(width, height, rgba);
    glBindTexture(GL_TEXTURE_2D, source_);
}

void prepareEffect(Effect& effect, platform::Size size, bool fullScreen) {
    effect.createShader();
    effect.setup();
    effect.setSize(size);
    effect.setFullSize(size);
    effect.setStableSize(size);
    effect.setFullScreen(fullScreen);
    effect.setEffectMods(std::make_shared<EffectMods>());
}

void prepareFullScreen(Effect& effect, const RenderTarget& target) {
    prepareEffect(effect, {static_cast<float>(target.width()), static_cast<float>(target.height())});
}

void PipelineGLTest::prepare(Effect& effect, const RenderTarget& target) { prepareFullScreen(effect, target); }
