/*
 * Repeats the picture four times each way and slides it by a texture offset that loadAttribs
 * advances on each call, so a second call in one frame would move the wall twice.
 */
#include "effects/shape/tiles/AsteroidsEffect.h"

#include "effects/shape/tiles/MultiWallEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(AsteroidsEffect, StandardEffect);

void AsteroidsEffect::setup() {
    StandardEffect::setup();
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = 4;
    vx_ = -0.5f;
    vy_ = 0;
}

void AsteroidsEffect::createShader() { setShader(Shader::shaderWithName("RepeatedTexture")); }

void AsteroidsEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    setTOffset(MultiWallEffect::glide(tOffsetX(), vx_, dt(), 1), MultiWallEffect::glide(tOffsetY(), vy_, dt(), 1));
}

void AsteroidsEffect::tapAtPoint(platform::Point point) {
    setTOffset(-0.5f * point.x, -0.5f * point.y);
    vx_ = vy_ = 0;
}

void AsteroidsEffect::dragDoneWithDx(float dx, float dy) {
    // tapAtPoint maps finger positions to offsets with the same -0.5, so a fling carries the wall
    // on the way the finger moved: dx = 0.6 gives vx_ = -0.3.
    vx_ = -0.5f * dx;
    vy_ = -0.5f * dy;
}
