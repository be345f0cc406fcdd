/*
 * Slides the noise picture under the inherited dithering. Each loadAttribs writes the present
 * offsets into "ditherMatrix" and only then advances them by speed times dt, so a frame shows the
 * position the one before it reached. Taps and drags touch no GL state: they change the same
 * offsets and speeds, which the next loadAttribs picks up.
 */
#include "effects/sketch/RandomDitherEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/render/RandomTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RandomDitherEffect, DitherEffect)
    // Drawn by name on its own, not as a group of the ordered dithers it inherits.
    .classOperation(notMultiEffectOperationName, std::function<bool()>([] { return true; }));

namespace {

constexpr float noisePixels = 512;

// Keeps the sign, so -1.25 becomes -0.25. A NaN or infinite value becomes 0; otherwise it would
// stay in the offset for good.
float wrapped(float value) {
    const float f = std::fmod(value, 1.0f);
    return std::isfinite(f) ? f : 0.0f;
}

} // namespace

void RandomDitherEffect::setup() {
    DitherEffect::setup();
    speedX_ = 0.1f;
    speedY_ = 0.02f;
    // Without the noise the effect would have no threshold picture at all.
    loadDitherTexture();
}

void RandomDitherEffect::loadDitherTexture() { setDitherTexture(PatternTexture(RandomTexture::randomTexture(), 128)); }

void RandomDitherEffect::loadAttribs() {
    DitherEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const platform::Size s = size();
    // Column by column: scale in x, scale in y, then the shift. A height of 1024 gives a scale of
    // 2.
    const Mat3 matrix = {std::floor(s.width) / noisePixels, 0, 0, 0, s.height / noisePixels, 0,
                         wrapped(-offsetX_), wrapped(-offsetY_), 1};
    glUniformMatrix3fv(program->uniformWithNameQuiet("ditherMatrix"), 1, GL_FALSE, matrix.data());
    offsetX_ = wrapped(offsetX_ + dt() * speedX_);
    offsetY_ = wrapped(offsetY_ + dt() * speedY_);
}

void RandomDitherEffect::tapAtPoint(platform::Point point) {
    // The negated comparison also turns away a NaN maxY.
    if (!(maxY() > 0) || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    offsetX_ = (point.x + 1) / 2;
    offsetY_ = (point.y / maxY() + 1) / 2;
    speedX_ = speedY_ = 0;
}

void RandomDitherEffect::dragDoneWithDx(float dx, float dy) {
    if (!(maxY() > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return;
    speedX_ = dx;
    speedY_ = dy / maxY();
}
