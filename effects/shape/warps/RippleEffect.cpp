/*
 * Feeds a ripple shader two values, a centre and a phase, on top of what StandardEffect loads. A
 * tap only stores the centre, and the next loadAttribs sends it on.
 */
#include "effects/shape/warps/RippleEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/effect/OnePassLook.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RippleEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void RippleEffect::createShader() { setShader(Shader::shaderWithVertexName("GlassTile", "Ripple")); }

void RippleEffect::setup() {
    StandardEffect::setup();
    center_ = {0.5f, 0.5f};
}

void RippleEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform2f(program->uniformWithNameQuiet("center"), center_.x, center_.y);
    // The phase runs at 4 radians a second and wraps at 2π, so a cycle takes about 1.57 s and the
    // value stays small.
    glUniform1f(program->uniformWithNameQuiet("phase"), std::fmod(4 * t(), 2 * std::numbers::pi_v<float>));
}

void RippleEffect::tapAtPoint(platform::Point point) {
    // Before the first draw the extents are unknown; the unit square maps the same way.
    const float x = maxX() > 0 ? maxX() : 1, y = maxY() > 0 ? maxY() : 1;
    center_ = pictureCoordinateOf(point, x, y);
}
