/*
 * Scales and shifts the texture coordinates of a repeated picture. The zoom sits on the matrix
 * diagonal, and each new frame moves the offset on by the velocity, which a touch clears and the
 * end of a drag sets.
 */
#include "effects/shape/tiles/MultiWallEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(MultiWallEffect, DirectionsEffect)
    .classOperation(onePassLookOperationName, true);

void MultiWallEffect::setup() {
    DirectionsEffect::setup();
    zoom_ = 4;
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = zoom_;
    vx_ = -0.5f;
    vy_ = 0;
}

void MultiWallEffect::createShader() { setShader(Shader::shaderWithName("RepeatedTexture")); }

float MultiWallEffect::glide(float offset, float velocity, float dt, float modulus) {
    // With modulus 4, an offset of -3.9 moved by -0.2 wraps from -4.1 to -0.1, so the number stays
    // small however long the wall glides.
    return std::fmod(offset + dt * velocity, modulus);
}

void MultiWallEffect::advanceTime(float dt, std::int64_t frame) {
    const std::int64_t before = timeFrame();
    DirectionsEffect::advanceTime(dt, frame);
    // An unchanged frame number means that the base class took no step; gliding anyway would move
    // the wall twice in one frame.
    if (timeFrame() == before) return;
    setTOffset(glide(tOffsetX(), vx_, this->dt(), zoom_), glide(tOffsetY(), vy_, this->dt(), zoom_));
}

void MultiWallEffect::loadAttribs() {
    // rotateBy changes just zoom_, so the matrix is refreshed here before the base class loads it.
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = zoom_;
    DirectionsEffect::loadAttribs();
}

void MultiWallEffect::tapAtPoint(platform::Point point) {
    dismissDirections();
    setTOffset(-0.5f * point.x, -0.5f * point.y);
    vx_ = vy_ = 0;
}

void MultiWallEffect::dragDoneWithDx(float dx, float dy) {
    vx_ = -0.5f * dx;
    vy_ = -0.5f * dy;
}

void MultiWallEffect::rotateBy(float /*rotation*/, float zoom) {
    zoom_ = std::clamp(zoom_ * std::exp(-zoom), minZoom, maxZoom);
}

std::string MultiWallEffect::directions() {
    return platform::localized("Swipe to move images.  Pinch to adjust image sizes.");
}
