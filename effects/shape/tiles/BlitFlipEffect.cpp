/*
 * Mirrors the picture strip by strip, first across, then up, in passes timed by schedule_. step()
 * ends a pass once the strips are fine enough, and loadAttribs hands the shader the grid, the
 * movement range and two matrices: the picture before the pass and after it. Four passes bring the
 * picture back to how it began.
 */
#include "effects/shape/tiles/BlitFlipEffect.h"

#include <GLES2/gl2.h>

#include "effects/time/TimeEffectGL.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BlitFlipEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void BlitFlipEffect::setup() {
    StandardEffect::setup();
    schedule_.restart();
    flippingX_ = true;
    flippedX_ = flippedY_ = false;
}

void BlitFlipEffect::createShader() { setShader(Shader::shaderWithName("BlitSpin")); }

Mat3 BlitFlipEffect::mirror(bool u, bool v) {
    Mat3 m = mat3Identity();
    if (u) {
        // In column-major order these two entries give 1 - u, so 0.2 reads 0.8.
        m[0] = -1;
        m[6] = 1;
    }
    if (v) {
        m[4] = -1;
        m[7] = 1;
    }
    return m;
}

void BlitFlipEffect::step(float dt, platform::Size size) {
    if (stopped_ || !schedule_.advance(dt)) return;
    // Strips narrower than a point: this axis is mirrored, the other one is next.
    const float extent = flippingX_ ? size.width : size.height;
    // With a width of 320, a grid of 320 goes on and anything above it ends the pass.
    if (static_cast<float>(schedule_.grid()) > extent) {
        if (flippingX_)
            flippedX_ = !flippedX_;
        else
            flippedY_ = !flippedY_;
        flippingX_ = !flippingX_;
        schedule_.restart();
    }
}

void BlitFlipEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    step(dt(), size());
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const auto grid = static_cast<float>(schedule_.grid());
    if (flippingX_)
        glUniform2f(program->uniformWithNameQuiet("grid"), grid, 1);
    else
        glUniform2f(program->uniformWithNameQuiet("grid"), 1, grid);
    const Mat3 plain = mirror(flippedX_, flippedY_);
    // The != toggles just the axis in motion. When step() later flips that axis's flag, the new
    // plain matrix equals the old flip matrix, so the picture does not jump between passes.
    const Mat3 flip = mirror(flippedX_ != flippingX_, flippedY_ != !flippingX_);
    glUniformMatrix3fv(program->uniformWithNameQuiet("plainMatrix"), 1, GL_FALSE, plain.data());
    glUniformMatrix3fv(program->uniformWithNameQuiet("flipMatrix"), 1, GL_FALSE, flip.data());
    setUniform(*program, "moveMin", schedule_.moveMin());
    setUniform(*program, "moveMax", schedule_.moveMax());
    setUniform(*program, "moveType", flippingX_ ? 1 : 2);
}
