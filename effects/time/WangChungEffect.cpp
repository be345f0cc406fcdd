/*
 * Alternates between the live picture and a frozen one, swapping whenever the effect time passes
 * the phase length. Each draw first advances the phases, then copies the live frame into the store
 * if a freeze was requested, and finally shows the store or the live picture, through the second
 * effect when one is chosen. Taps, the timer and a flushed store only request a freeze; draw
 * carries it out.
 */
#include "effects/time/WangChungEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/time/TimeEffectGL.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(WangChungEffect, DirectionsEffect);

void WangChungEffect::setup() {
    DirectionsEffect::setup();
    autoAdvance_ = true;
    duration_ = initialDuration;
    shotTexture_ = RenderTexture::cachedRenderTexture();
    shotTexture_->setBitsPerPixel(2);
}

std::string WangChungEffect::directions() {
    return platform::localized("Tap to freeze image manually.  Use two-finger pinch to adjust timing.");
}

void WangChungEffect::dismissDirections() { EffectSceneServices::current()->dismissDirections(*this); }

void WangChungEffect::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

void WangChungEffect::tapAtPoint(platform::Point /*point*/) {
    autoAdvance_ = false;
    takeShot_ = true;
    dismissDirections();
}

void WangChungEffect::rotateBy(float /*rotation*/, float zoom) {
    // A NaN would pass through clamp and stick in duration_. A zoom of 0.3 adds 0.1 to the phase
    // length.
    if (!std::isfinite(zoom)) return;
    duration_ = std::clamp(duration_ + zoom / 3, shortestPhase, longestPhase);
}

void WangChungEffect::stepPhases() {
    if (t() > duration_) {
        onShot_ = !onShot_;
        setT(0);
    }
    // After a tap the phases keep swapping; only the timed freezes stop.
    if (!autoAdvance_) return;
    lastShot_ += dt();
    if (lastShot_ > freezeSeconds) {
        takeShot_ = true;
        lastShot_ = 0;
    }
}

void WangChungEffect::freezeLiveFrame() {
    shotTexture_->saveAndBind();
    loadMvpMatrix();
    reloadMvpMatrix();
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
    shotTexture_->restore();
}

void WangChungEffect::draw() {
    if (!shotTexture_) return;
    const bool waitingPicture = EffectEnvironment::current()->fillerFrame();
    shotTexture_->setSize(scaledStableSize());
    // A freed store freezes the first real frame, never the waiting picture.
    if (shotTexture_->flushed() && !waitingPicture) {
        shotTexture_->setFlushed(false);
        takeShot_ = true;
    }
    stepPhases();
    // The phases have already moved, so a store without a framebuffer skips the drawing but not
    // the clock.
    if (shotTexture_->fb() == 0) return;

    setShader(Shader::simpleTextureShader());
    if (!shader()) return;
    loadAttribs();
    // A request raised over the waiting picture is dropped, but a flushed store keeps its mark
    // until a real frame arrives.
    if (waitingPicture)
        takeShot_ = false;
    else if (takeShot_.exchange(false))
        freezeLiveFrame();

    // The freeze pass drew with its own quad and matrix, so the attributes are loaded again.
    loadAttribs();
    const std::shared_ptr<Effect> second = effectMods() ? effectMods()->secondEffect() : nullptr;
    // Choosing this effect as its own second effect would otherwise make it draw itself again.
    const bool drawSecond = second && second.get() != this;
    if (onShot_) {
        if (drawSecond) {
            doPostEffect(*second, shotTexture_.get());
            return;
        }
        Shader& program = *shader();
        setUniform(program, "s_texture", 2);
        uploadIdentityTextureMatrices(program);
        bindTextureOnUnit(2, shotTexture_->name(), true);
    } else if (drawSecond) {
        doPostEffect(*second, nullptr);
        return;
    }
    loadMvpMatrix();
    reloadMvpMatrix();
    standardDraw();
}

std::string WangChungEffect::stateDescription() const {
    return stateLine({{"duration", duration_}, {"frozen", onShot_ ? 1 : 0}, {"auto", autoAdvance_ ? 1 : 0}});
}
