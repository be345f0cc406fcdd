/*
 * Fills each glasses lens with a window cut from one eye picture. Setup copies the picture's
 * measurements and requests its texture, drawLens holds back until that texture is loaded, and
 * loadAttribsForLens builds the matrix that maps the lens onto the window, mirrored for one of the
 * two lenses.
 */
#include "effects/shape/faces/SimpleTextureGlassesLensEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <string>

#include "effects/shape/faces/GlassesEffect.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"

namespace {

const LensImage lensImageTable[] = {
    {"prettyblue.jpg", 620, 620, 620, 0, 310, 1},
};

// "name.jpg" -> "name-thumb.jpg".
std::string thumbnailOf(std::string_view file) {
    // Without a dot, rfind gives npos and substr keeps the whole name, so the suffix is simply
    // appended.
    const std::size_t dot = file.rfind('.');
    return std::string(file.substr(0, dot)) + "-thumb.jpg";
}

} // namespace

const LensImage& SimpleTextureGlassesLensEffect::lensImage() { return lensImageTable[0]; }

void SimpleTextureGlassesLensEffect::setup() {
    if (wasSetup_) return;
    shader_ = textureShader();
    const LensImage& image = lensImage();
    windowWidth_ = static_cast<float>(image.windowWidth);
    centerY_ = static_cast<float>(image.centerY);
    windowLeft_ = static_cast<float>(image.windowLeft);
    fullWidth_ = static_cast<float>(image.fullWidth);
    fullHeight_ = static_cast<float>(image.fullHeight);
    flipX_ = image.flipX;
    texture_ = ThumbnailTexture::textureWithThumbnailFile(thumbnailOf(image.file), std::string(image.file));
    GlassesLensEffect::setup();
}

void SimpleTextureGlassesLensEffect::drawLens(const Lens& lens) {
    if (!texture_) return;
    texture_->setFullScreen(glasses_ && glasses_->fullScreen());
    if (texture_->loaded()) GlassesLensEffect::drawLens(lens);
}

void SimpleTextureGlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    GlassesLensEffect::loadAttribsForLens(lens);
    if (!shader_) return;
    Shader& program = *shader_;
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    const float w = lens.lensRect.width(), h = lens.lensRect.height();
    // Written as a negated comparison so that NaN is turned away too, before the divisions below.
    if (!(w > 0) || !(h > 0)) return;
    // Picture pixels per effect unit: the window fills the lens's width unless the picture is too short.
    const float k = std::min(std::min(2 * centerY_, 2 * (fullHeight_ - centerY_)) / h, windowWidth_ / w);
    // For the 620 x 620 picture and a lens 0.5 wide and 0.25 high, k is min(620 / 0.25, 620 / 0.5)
    // = 1240. The window is then 310 pixels high with its top at 155, so it covers 0.25 to 0.75 of
    // the texture height.
    const float top = centerY_ - 0.5f * h * k;
    Mat3 m{windowWidth_ / fullWidth_, 0, 0, 0, h * k / fullHeight_, 0, windowLeft_ / fullWidth_, top / fullHeight_, 1};
    const bool mirrored = flipX_ ? lens.index == 0 : lens.index == 1;
    if (mirrored) {
        // Negating the scale and starting from the window's right edge runs across the same window
        // backwards.
        m[0] = -m[0];
        m[6] = (windowLeft_ + windowWidth_) / fullWidth_;
    }
    const Mat3 effect = mat3Multiply(m, lens.textureMatrix);
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, effect.data());
    glUniform1i(program.uniformWithNameQuiet("s_texture"), 2);
    bindPictureTexture(2, texture_->name());
}
