/*
 * Draws the picture cut against a tiled threshold pattern. Setup picks the pattern and resets the
 * scale, a pinch changes that scale, and each load of the attributes turns it into the matrix that
 * places the pattern, so a pinch shows at the next draw without further work.
 */
#include "effects/sketch/DitherEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/sketch/DrawableSize.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(DitherEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return DitherEffect::multiEffectList(); }));

namespace {

// A threshold of one half while the picture loads: a plain two-level cut.
constexpr std::uint8_t neutralThreshold = 128;

} // namespace

std::shared_ptr<DitherEffect> DitherEffect::withColorFlag(bool color, const std::string& file) {
    auto effect = std::make_shared<DitherEffect>();
    effect->color_ = color;
    effect->ditherFileName_ = file;
    return effect;
}

EffectList DitherEffect::multiEffectList() {
    EffectList list;
    for (const char* file : {"bayer.png", "woodcut.png", "diamond256.png", "h8x8a.png"})
        for (bool color : {true, false}) list.push_back(withColorFlag(color, file));
    return list;
}

// At 800 pixels and scale 8, w is 50: corner -1 lands at 0 and corner 1 at 100, so 100 copies
// cross the screen, both plus a nudge of 0.03125. The scale must not be zero.
Mat3 DitherEffect::ditherMatrix(platform::Size size, float scale) {
    const float w = std::floor(size.width) / (2 * scale), h = size.height / (2 * scale);
    // At 8 pixels a copy the pixel centres fall on the texel edges of a 16-texel map, where
    // rounding picks either texel and stripes the screen; a quarter pixel on keeps them inside.
    const float nudge = 0.25f / scale;
    return {w, 0, 0, 0, h, 0, w + nudge, h + nudge, 1};
}

// The exponential makes equal and opposite pinches cancel inside the limits: zoom 1 takes 8 to
// about 2.9, and zoom -1 takes that back to 8.
float DitherEffect::pinchedScale(float scale, float zoom) {
    if (!std::isfinite(zoom)) return scale;
    return std::clamp(scale * std::exp(-zoom), smallestScale, largestScale);
}

void DitherEffect::setup() {
    StandardEffect::setup();
    scale_ = defaultScale;
    const std::string file = ditherTextureName();
    // The virtual name lets a subclass choose its own file; without a name the present texture
    // stays.
    if (!file.empty()) ditherTexture_ = PatternTexture(file, neutralThreshold);
}

void DitherEffect::loadMvpMatrix() {
    setExtents(1, 1);
    StandardEffect::loadMvpMatrix();
}

void DitherEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", "Dither")); }

void DitherEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1i(program->uniformWithNameQuiet("s_ditherTexture"), 1);
    glUniform1i(program->uniformWithNameQuiet("color"), color_ ? 1 : 0);
    ditherTexture_.bind(1, GL_NEAREST, GL_CLAMP_TO_EDGE);
    const Mat3 matrix = ditherMatrix(size(), scale_);
    glUniformMatrix3fv(program->uniformWithNameQuiet("ditherMatrix"), 1, GL_FALSE, matrix.data());
    // The pattern went to unit 1, so unit 0 is made active again for code that follows.
    glActiveTexture(GL_TEXTURE0);
}

void DitherEffect::draw() {
    if (hasDrawableSize(*this)) StandardEffect::draw();
}

void DitherEffect::rotateBy(float, float zoom) { scale_ = pinchedScale(scale_, zoom); }
