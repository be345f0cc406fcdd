/*
 * Blends the live picture into a history texture on each draw and then shows that history.
 * drawTrail renders the blend into a shared scratch texture and exchanges the two, because a
 * texture cannot be sampled while it is the render target. mixingShare chooses the live picture's
 * part, and draw passes the result to the second effect or to the render shader. Taps and pinches
 * only change atomics, which a later draw reads.
 */
#include "effects/time/MotionBlurEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/time/SharedScratch.h"
#include "effects/time/TimeEffectGL.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MotionBlurEffect, StandardEffect);

std::shared_ptr<Shader> MotionBlurEffect::motionBlurShader() { return Shader::shaderWithName("MotionBlur"); }

void MotionBlurEffect::setup() {
    StandardEffect::setup();
    // Counts as a tap, so the first real frame replaces whatever the cached texture holds.
    tapped_ = true;
    weight_ = initialWeight;
    blurTexture_ = RenderTexture::cachedRenderTexture();
    RenderTexture::createScratchRenderTextures();
}

void MotionBlurEffect::createShader() {
    renderShader_ = Shader::simpleTextureShader();
    setShader(motionBlurShader());
}

void MotionBlurEffect::tapAtPoint(platform::Point /*point*/) { tapped_ = true; }

void MotionBlurEffect::rotateBy(float /*rotation*/, float zoom) {
    // A NaN would pass through the clamp and stay in the weight for good.
    if (!std::isfinite(zoom)) return;
    // A zoom of 0.2 takes the initial 0.135 down to 0.095, which makes the trail longer.
    weight_ = std::clamp(weight_ - zoom / 5, minimumWeight, maximumWeight);
}

void MotionBlurEffect::flushCache() {
    if (blurTexture_) blurTexture_->flush();
    if (auto spare = sharedScratch(ScratchSlot::first)) spare->flush();
}

float MotionBlurEffect::mixingShare(bool waitingPicture) {
    // A tap during the waiting picture restarts the trail at the first real frame.
    if (waitingPicture) return 0;
    // Reading and clearing in one step keeps a tap that arrives from the main thread at the same
    // moment from being lost.
    float share = tapped_.exchange(false) ? 1 : weight_.load();
    // A freed history has no past to mix in, so the live picture replaces it entirely.
    if (blurTexture_->flushed()) {
        blurTexture_->setFlushed(false);
        share = 1;
    }
    return share;
}

void MotionBlurEffect::drawTrail(bool waitingPicture) {
    std::shared_ptr<RenderTexture> spare = sharedScratch(ScratchSlot::first);
    const platform::Size pixels = scaledStableSize();
    blurTexture_->setSize(pixels);
    spare->setSize(pixels);
    // This texture becomes the history after the exchange; with the flag left set, the next draw
    // would take it for a freed one and restart the trail.
    spare->setFlushed(false);
    const float share = mixingShare(waitingPicture);

    spare->saveAndBind();
    loadAttribs();
    clearColour({0, 0, 0, 0});
    Shader& program = *shader();
    setUniform(program, "s_blurTexture", 1);
    setUniform(program, "weight1", 1 - share);
    setUniform(program, "weight2", share);
    bindTextureOnUnit(1, blurTexture_->name(), true);
    std::array<float, 8> corners = historyQuad(maxX(), maxY());
    adjustPosition(corners);
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), historyTcoords.data(), 4);
    exchangeWithSharedScratch(ScratchSlot::first, blurTexture_);
    // The local pointer still refers to the texture that was bound above, whoever owns it after
    // the exchange.
    spare->restore();
}

void MotionBlurEffect::draw() {
    if (!shader() || !renderShader_ || !blurTexture_ || !sharedScratch(ScratchSlot::first)) return;
    const bool waitingPicture = EffectEnvironment::current()->fillerFrame();
    drawTrail(waitingPicture);

    if (const std::shared_ptr<Effect> second = effectMods() ? effectMods()->secondEffect() : nullptr;
        second && second.get() != this) {
        doPostEffect(*second, blurTexture_.get());
        return;
    }
    Shader& render = *renderShader_;
    loadAttribsForShader(render);
    if (motionDetector_) {
        setUniform(render, "s_texture", static_cast<int>(sourceTextureUnit()));
        setUniform(render, "s_blurTexture", 1);
    } else if (!waitingPicture) {
        // The history is already a finished picture of the view, so it is sampled without the live
        // picture's transforms.
        setUniform(render, "s_texture", 1);
        uploadIdentityTextureMatrices(render);
    }
    // While the waiting picture shows, it is drawn itself, through the live picture's matrices.
    bindTextureOnUnit(1, blurTexture_->name(), true);
    standardDraw();
}

std::string MotionBlurEffect::stateDescription() const { return stateLine({{"weight", weight_}}); }
