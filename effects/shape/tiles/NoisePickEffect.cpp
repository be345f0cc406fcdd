/*
 * Draws the picture through a displacement map, then scrambles the map one step further for the
 * next frame. Taps just set flags, which draw() carries out before it shows the map. step() reads
 * the current map, writes the scratch one and exchanges them, so the displacement texture has to
 * be set again after each exchange.
 */
#include "effects/shape/tiles/NoisePickEffect.h"

#include <GLES2/gl2.h>

#include "effects/shape/tiles/MapBinding.h"
#include "engine/render/GLError.h"
#include "engine/render/Numeric.h"
#include "engine/render/RandomTexture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(NoisePickEffect, DisplacementEffect);

void NoisePickEffect::loadDisplacementTexture() {
    maps_.emplace();
    setDisplacementTexture(maps_->current());
    reset_ = true;
}

void NoisePickEffect::flushCache() {
    if (maps_) maps_->flush();
}

void NoisePickEffect::createShader() {
    DisplacementEffect::createShader();
    noiseShader_ = Shader::shaderWithVertexName("NoisePick", "NoisePick");
    counter_ = 10;
}

// True until the noise program has drawn once.
bool NoisePickEffect::needsPreload() { return noiseShader_ && !noiseShader_->drawnWith(); }

void NoisePickEffect::preload() {
    checkGLError("np1");
    DisplacementEffect::preload();
    checkGLError("np2");
    if (noiseShader_) preloadShader(*noiseShader_);
    checkGLError("np3");
    if (maps_ && maps_->identityShader()) preloadShader(*maps_->identityShader());
    checkGLError("np4");
}

platform::Point NoisePickEffect::mapPointOf(platform::Point p, float maxX, float maxY) {
    if (maxX <= maxY) return p;
    // With maxX 1.5 and maxY 1, the middle of the right edge (1.5, 0) becomes (0, 1), the middle
    // of the top edge.
    return {p.y * maxX / maxY, p.x * maxY / maxX};
}

void NoisePickEffect::clearSquare() {
    const platform::Point c = mapPointOf(touched_, maxX(), maxY());
    const float h = clearHalfSide;
    const float quad[8] = {c.x - h, c.y - h, c.x - h, c.y + h, c.x + h, c.y - h, c.x + h, c.y + h};
    maps_->drawIdentity(*this, quad);
}

void NoisePickEffect::draw() {
    if (!shader() || !maps_) return;
    // Pending restorations first, so that the frame after a flush shows the picture, not an
    // empty map.
    computeExtents();
    if (reset_ || maps_->needsIdentity()) {
        maps_->drawIdentity(*this);
        reset_ = false;
    }
    // After the whole reset, so that a square asked for in the same frame is not lost under stale
    // contents.
    if (clearArea_) {
        clearSquare();
        clearArea_ = false;
    }
    setDisplacementTexture(maps_->current());
    DisplacementEffect::draw();
    if (!fullScreen()) {
        // The counter starts at 10, so a menu cell takes its first step on the 11th frame and then
        // one every 21.
        if (counter_++ < menuFramesPerStep - 1) return;
        counter_ = 0;
    }
    step();
}

void NoisePickEffect::step() {
    if (!noiseShader_) return;
    RenderTexture& scratch = *maps_->scratch();
    scratch.saveAndBind();
    loadAttribsForShader(*noiseShader_);
    // The noise first: its first load uploads on unit 1, where the map goes.
    const unsigned noise = RandomTexture::randomTexture()->name();
    displacement::setInt(*noiseShader_, "s_noiseTexture", 2);
    displacement::bindMap(2, noise, GL_NEAREST);
    displacement::setInt(*noiseShader_, "s_texture", 1);
    // Nearest, because the texels hold positions: a filtered mix of two would name a place that
    // neither of them does.
    displacement::bindMap(1, maps_->current()->name(), GL_NEAREST);
    // A fixed offset would give each texel the same choice at every step.
    const float dx = randomFloat(), dy = randomFloat();
    displacement::setMatrix3(*noiseShader_, "noiseMatrix", displacement::scaleTranslateMatrix(1, 1, dx, dy));
    drawMapQuad(false);
    scratch.restore();
    maps_->exchange();
    setDisplacementTexture(maps_->current());
    ++steps_;
}

void NoisePickEffect::tapAtPoint(platform::Point point) {
    // The first tap of a double tap has already asked for the square; the second adds the full
    // reset, which covers it.
    if (tapCount() < 2)
        clearArea_ = true;
    else
        reset_ = true;
    touched_ = point;
}
