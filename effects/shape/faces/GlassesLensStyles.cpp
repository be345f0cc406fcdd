/*
 * Gives the lens styles their programs and the uniforms that make their look. A style's setup
 * picks a shader once; its loadAttribsForLens runs the base version before setting any uniform,
 * because glUniform calls reach the current program and the base resets the texture matrices.
 * Time, size and picture come through glasses_, and the styles that read it cope with null.
 */
#include "effects/shape/faces/GlassesLensStyles.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/shape/faces/GlassesEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/RandomTexture.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"

namespace {

// Scale (sx, sy) then translation (tx, ty) on texture coordinates.
Mat3 scaleThenTranslate(float sx, float sy, float tx, float ty) { return {sx, 0, 0, 0, sy, 0, tx, ty, 1}; }

void uniform(Shader& shader, const char* name, const Mat3& matrix) {
    glUniformMatrix3fv(shader.uniformWithNameQuiet(name), 1, GL_FALSE, matrix.data());
}

} // namespace

void ColorGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = plainColorShader();
    GlassesLensEffect::setup();
}

// The colour goes up after the base call, which makes this style's program current.
void ColorGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    if (shader_) glUniform4f(shader_->uniformWithNameQuiet("color"), color_[0], color_[1], color_[2], color_[3]);
}

void ThreeDGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    // Must be set before the base call uploads it. color() therefore reports the lens loaded last,
    // and an index other than 0 gives red.
    color_ = lens.index == 0 ? std::array<float, 4>{0, 0, 1, 0.5f} : std::array<float, 4>{1, 0, 0, 0.5f};
    ColorGlassesLensEffect::loadAttribsForLens(lens);
}

void StaticGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = textureShader();
    GlassesLensEffect::setup();
}

void StaticGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    if (!shader_) return;
    // The noise's grain follows the glasses' size in points, so it looks alike at every size.
    const platform::Size size = glasses_ ? glasses_->size() : platform::Size{512, 512};
    // Lens coordinates 0 to 1 span size / 512 of the noise: a width of 256 shows half of it, 1024
    // two widths. The random translation is drawn anew on each call, so the two lenses differ as
    // well as the frames.
    uniform(*shader_, "textureEffectMatrix",
            scaleThenTranslate(std::floor(size.width) / 512, size.height / 512, randomFloat(), randomFloat()));
    glUniform1i(shader_->uniformWithNameQuiet("s_texture"), 2);
    bindPictureTexture(2, RandomTexture::randomTexture()->name());
}

void MagnifyGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = textureShader();
    GlassesLensEffect::setup();
}

void MagnifyGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    // Without glasses there is no picture to sample, so the base's identity matrices stay.
    if (!shader_ || !glasses_) return;
    uniform(*shader_, "textureBaseMatrix", glasses_->textureBaseMatrix());
    const float w = lens.lensTextureRect.width(), h = lens.lensTextureRect.height();
    const float cx = lens.textureCenter.x, cy = lens.textureCenter.y;
    // Maps 0 to 1 onto a window centred on the lens. With w 0.2, scaleX_ 0.5 and cx 0.4 it runs
    // from 0.35 to 0.45, half the lens's width, so the picture looks twice as wide.
    uniform(*shader_, "textureEffectMatrix",
            scaleThenTranslate(w * scaleX_, h * scaleY_, cx - 0.5f * w * scaleX_, cy - 0.5f * h * scaleY_));
    glUniform1i(shader_->uniformWithNameQuiet("s_texture"), static_cast<GLint>(glasses_->sourceTextureUnit()));
}

void CirclesGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = Shader::shaderWithVertexName("GlassesLensPlainColor", "GlassesLensCircles");
    GlassesLensEffect::setup();
}

void CirclesGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    if (!shader_) return;
    const float t = glasses_ ? glasses_->t() : 0;
    // The remainder keeps the offset below 1 however long the effect runs: t 5 gives 1.5, sent as
    // 0.5.
    glUniform1f(shader_->uniformWithNameQuiet("offset"), std::fmod(0.3f * t, 1.0f));
    glUniform2f(shader_->uniformWithNameQuiet("center"), lens.center.x, lens.center.y);
}

void SpiralGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = Shader::shaderWithVertexName("GlassesLensPlainColor", "GlassesLensSpiral");
    GlassesLensEffect::setup();
}

void SpiralGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    if (!shader_) return;
    const float t = glasses_ ? glasses_->t() : 0;
    // An angle in radians kept under one full turn: t 2 gives 9, sent as about 2.72.
    const float offset = std::fmod(4.5f * t, 2 * std::numbers::pi_v<float>);
    // Both the offset and rmult change sign between the lenses, which makes the second spiral the
    // mirror image of the first; changing only one would break the pair.
    glUniform1f(shader_->uniformWithNameQuiet("offset"), lens.index == 0 ? -offset : offset);
    glUniform2f(shader_->uniformWithNameQuiet("center"), lens.center.x, lens.center.y);
    glUniform1f(shader_->uniformWithNameQuiet("rmult"), lens.index == 1 ? -75.0f : 75.0f);
}

void BallGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = Shader::shaderWithVertexName("GlassesLensPlainColor", "GlassesLensBall");
    GlassesLensEffect::setup();
}

void BallGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    // The centre is in effect units, like the positions drawLens sends, not in texture
    // coordinates.
    if (shader_) glUniform2f(shader_->uniformWithNameQuiet("center"), lens.center.x, lens.center.y);
}
