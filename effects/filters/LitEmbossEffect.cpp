/*
 * Draws a relief whose light moves by itself. Each loadAttribs sends the light's position to the
 * shader and then moves it one step, so a draw shows the position from before the step. Taps and
 * flicks change only the position and velocity that the next draw picks up.
 */
#include "effects/filters/LitEmbossEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/sketch/TexelSampling.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(LitEmbossEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

namespace {

// One step of a coordinate moving at `velocity` within [-limit, limit], bouncing off its ends.
void bounce(double& position, float& velocity, float dt, float limit) {
    position += velocity * dt;
    // With limit 1, going from 0.95 at speed 1 for 0.1 seconds gives 1.05: the light is set to 1
    // and the speed to -1. Without the clamp, a shorter next step could leave it outside and flip
    // the speed again.
    if (position < -limit || position > limit) {
        velocity = -velocity;
        position = std::clamp<double>(position, -limit, limit);
    }
}

} // namespace

void LitEmbossEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", "LitEmboss"));
}

void LitEmbossEffect::setup() {
    StandardEffect::setup();
    dx_ = 1;
    dy_ = 1.37f;
}

void LitEmbossEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    loadDownAndRightPixel();
    if (const std::shared_ptr<Shader>& program = shader())
        glUniform2f(program->uniformWithNameQuiet("light"), static_cast<float>(centerX_), static_cast<float>(centerY_));
    bounce(centerX_, dx_, dt(), maxX());
    bounce(centerY_, dy_, dt(), maxY());
}

void LitEmbossEffect::tapAtPoint(platform::Point p) {
    centerX_ = p.x;
    centerY_ = p.y;
    // Zero velocity holds the light in place until a flick or setup sets a new one.
    dx_ = dy_ = 0;
}

void LitEmbossEffect::dragDoneWithDx(float dx, float dy) {
    // A flick measured over no time has no velocity to throw the light with.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    dx_ = dx;
    dy_ = dy;
}

void LitEmbossEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    TexelSampling texels(*this);
    standardDraw();
}
