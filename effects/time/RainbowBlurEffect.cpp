/*
 * Keeps a fading trail of coloured edges by drawing every new frame from the previous one. Each
 * draw renders the current edges into the shared spare texture, adds the old trail slightly
 * shrunk, and exchanges the two, so blurTexture_ then holds the new trail. That trail is finally
 * added to the target. setup() must come first, as it obtains the history and creates the spares.
 */
#include "effects/time/RainbowBlurEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/time/SharedScratch.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RainbowBlurEffect, StandardEffect);

void RainbowBlurEffect::setup() {
    StandardEffect::setup();
    blurTexture_ = RenderTexture::cachedRenderTexture();
    RenderTexture::createScratchRenderTextures();
}

void RainbowBlurEffect::createShader() {
    renderShader_ = Shader::simpleTextureShader();
    setShader(sketchLinesShader());
    plainShader_ = Shader::shaderWithName("MosaicZoomPlain");
}

void RainbowBlurEffect::flushCache() {
    if (blurTexture_) blurTexture_->flush();
    if (auto spare = sharedScratch(ScratchSlot::first)) spare->flush();
}

// Flat places become transparent black; along edges the hue of the moment, its alpha rising with
// the edge's strength.
void RainbowBlurEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (!shader()) return;
    Shader& sketch = *shader();
    loadDownAndRightPixel();
    setUniform(sketch, "mult", 0.7f);
    setUniform(sketch, "threshold", 0.5f);
    setUniform(sketch, "base", 1.0f);
    setUniform(sketch, "useTexture", 0);
    glUniform4f(sketch.uniformWithNameQuiet("foregroundColor"), 0, 0, 0, 0);
    float r = 0, g = 0, b = 0;
    // The fraction of t() is the turn round the hues: t() = 2.25 gives 0.25, hue 90, colour (0.5,
    // 1, 0).
    const float hueTurn = t() - std::floor(t());
    hsvToRgb(hueTurn * 360, 1, 1, r, g, b);
    glUniform4f(sketch.uniformWithNameQuiet("backgroundColor"), r, g, b, 1);
}

void RainbowBlurEffect::drawEdgesWithFeedback() {
    std::shared_ptr<RenderTexture> spare = sharedScratch(ScratchSlot::first);
    const platform::Size pixels = scaledStableSize();
    // Both are sized on every draw because they change places, and other effects use the same
    // spare.
    blurTexture_->setSize(pixels);
    spare->setSize(pixels);
    spare->saveAndBind();
    // The edges must replace what the spare held from its last user, so blending stays off until
    // the trail is added.
    glDisable(GL_BLEND);
    loadAttribs();
    const auto corners = historyQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), historyTcoords.data(), 4);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Shader& plain = *plainShader_;
    loadAttribsForShader(plain);
    uploadIdentityTextureMatrices(plain);
    // The old trail is read while the spare is the target; a texture cannot be safely sampled and
    // drawn into at once, hence the pair.
    bindTextureOnUnit(1, blurTexture_->name(), true);
    setUniform(plain, "s_texture", 1);
    setConstantAttribute(plain, "alpha", feedback);
    // With maxX() = 1 the old trail reaches only 0.95, so it creeps towards the centre with each
    // draw.
    const float x = maxX() - inset, y = maxY() - inset;
    const auto shrunk = historyQuad(x, y);
    drawArrays(GL_TRIANGLE_STRIP, shrunk.data(), historyTcoords.data(), 4);
    // From here blurTexture_ is the texture just drawn. The local `spare` still points to it, so
    // restore() is called on the texture that was bound.
    exchangeWithSharedScratch(ScratchSlot::first, blurTexture_);
    spare->restore();
}

void RainbowBlurEffect::draw() {
    // drawEdgesWithFeedback() uses the spare and the plain program unchecked and relies on this
    // test.
    if (!shader() || !renderShader_ || !plainShader_ || !blurTexture_ || !sharedScratch(ScratchSlot::first)) return;
    drawEdgesWithFeedback();
    // Added to what the target holds; the waiting picture shows in place of the trail.
    Shader& render = *renderShader_;
    // The additive blending that drawEdgesWithFeedback() switched on is still needed for this
    // draw.
    loadAttribsForShader(render);
    if (!EffectEnvironment::current()->fillerFrame()) {
        setUniform(render, "s_texture", 1);
        uploadIdentityTextureMatrices(render);
    }
    bindTextureOnUnit(1, blurTexture_->name(), true);
    standardDraw();
    // Blending is the draw's own: later draws of the pass must not inherit it.
    glDisable(GL_BLEND);
}
