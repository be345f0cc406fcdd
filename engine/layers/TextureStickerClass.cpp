/*
 * Draws a sticker as one textured quad, whether placed in an effect, shown as an icon or put at a
 * point of a view. The three ways in share one sequence: fetch the picture, check that it is
 * ready, load the attributes for the place, bind the picture, then call drawWithWidth, which
 * disables the attributes again. The getters copy shared pointers under a lock, so a drawing keeps
 * its picture alive even if another is set meanwhile.
 */
#include "engine/layers/TextureStickerClass.h"

#include <GLES2/gl2.h>

#include "engine/effect/Effect.h"
#include "engine/layers/Sticker.h"
#include "engine/render/EAGLView.h"
#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(TextureStickerClass, StickerClass);

namespace {

// Two corners at one side, then two at the other, to match the strip from quadCorners; the
// mirrored set swaps 0 and 1 across and leaves the vertical coordinate alone.
constexpr float textureCorners[8] = {0, 1, 0, 0, 1, 1, 1, 0};
constexpr float mirroredCorners[8] = {1, 1, 1, 0, 0, 1, 0, 0};

} // namespace

std::shared_ptr<Shader> TextureStickerClass::shader() {
    return fadedEdges() ? Shader::multiplyTexturesShader() : StickerClass::shader();
}

bool TextureStickerClass::readyToDraw(const std::shared_ptr<TextureInterface>& texture) const {
    // A kind that passes here with no picture reaches loadTexture with null, which binds nothing.
    if (!texture) return drawsWithoutTexture();
    return texture->loaded();
}

void TextureStickerClass::drawSticker(const Sticker& sticker, Effect& effect) {
    // Set at every drawing, because drawIconInView turns the same flag off on the same kind's
    // texture.
    if (auto thumbnail = thumbnailTexture()) thumbnail->setFullScreen(effect.fullScreen());
    const auto picture = texture();
    if (!readyToDraw(picture)) return;
    const platform::Size size = effect.size();
    if (!loadAttribsForPosition(sticker.transform(), sticker.x(), sticker.y(), size.width, size.height)) return;
    loadTexture(picture.get());
    drawWithWidth(sticker.width(), effect.t());
}

void TextureStickerClass::drawWithWidth(float width, float t) {
    const auto program = shader();
    if (!program) return;
    const float halfWidth = width / 2 * widthFactorAt(t);
    // With a factor of 1, a width of 0.5 and an aspect ratio of 0.5 give half extents of 0.25 and
    // 0.125.
    const auto corners = quadCorners(halfWidth, halfWidth * aspectRatio());
    setPositions(corners.data());
    setTcoords(flipX() < 0 ? mirroredCorners : textureCorners);
    // Kept because this extra attribute is disabled separately at the end; -1 means there is none.
    const int frameAttribute = fadedEdges() ? loadFadedEdges(*program, true) : -1;
    beginBlending();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    endBlending();
    disableAttribs();
    if (frameAttribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(frameAttribute));
}

void TextureStickerClass::drawIconInView(const EAGLView& /*view*/, float width, float height, float t) {
    if (auto thumbnail = thumbnailTexture()) thumbnail->setFullScreen(false);
    const auto picture = texture();
    if (!readyToDraw(picture)) return;
    const float ratio = aspectRatio();
    // Nine tenths of the width, or less if the picture would be too high: in a 100 x 100 view a
    // ratio of 2 would make 90 wide 180 high, so the extent becomes 50.
    float extent = 0.9f * width;
    if (height < ratio * extent) extent = height / ratio;
    if (!loadAttribsForPosition({}, 0, 0, width, height)) return;
    loadTexture(picture.get());
    // drawWithWidth takes the view as 2 units across, so an extent of 50 in a width of 100 becomes
    // 1.
    drawWithWidth(2 * extent / width, t);
}

void TextureStickerClass::drawStickerAt(const EAGLView& view, float x, float y, float width) {
    const auto picture = texture();
    if (!readyToDraw(picture)) return;
    const platform::Size size = view.bounds().size;
    const platform::Point place = placeOfViewPoint(view, x, y);
    if (!loadAttribsForPosition({}, place.x, place.y, size.width, size.height)) return;
    loadTexture(picture.get());
    // Time stays at 0, so a pulsing kind keeps one size here.
    drawWithWidth(2 * width / size.width, 0);
}

float TextureStickerClass::aspectRatio() {
    const auto picture = texture();
    return picture ? picture->aspectRatio() : 1.0f;
}

void TextureStickerClass::loadTexture(TextureInterface* texture) {
    const auto program = shader();
    if (!texture || !program) return;
    texture->update();
    const unsigned name = texture->name();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Unit 0 is made active again so that later texture calls do not replace the picture bound on
    // unit 1.
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program->uniformWithNameQuiet("s_texture"), 1);
}

std::shared_ptr<TextureInterface> TextureStickerClass::texture() const {
    std::lock_guard lock(lock_);
    return texture_;
}

void TextureStickerClass::setTexture(std::shared_ptr<TextureInterface> texture) {
    std::lock_guard lock(lock_);
    texture_ = std::move(texture);
}

std::shared_ptr<ThumbnailTexture> TextureStickerClass::thumbnailTexture() const {
    std::lock_guard lock(lock_);
    return thumbnailTexture_;
}

void TextureStickerClass::setThumbnailTexture(std::shared_ptr<ThumbnailTexture> texture) {
    std::lock_guard lock(lock_);
    thumbnailTexture_ = std::move(texture);
}
