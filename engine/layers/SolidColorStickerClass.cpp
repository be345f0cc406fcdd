/*
 * Draws a sticker as a plain quad in one opaque colour, without a texture. The sticker, the menu
 * icon and the drag preview each place the quad with loadAttribsForPosition, give up if that
 * fails, and then hand a size and a colour to drawWithWidth.
 */
#include "engine/layers/SolidColorStickerClass.h"

#include <GLES2/gl2.h>

#include "engine/effect/Effect.h"
#include "engine/layers/Sticker.h"
#include "engine/render/EAGLView.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SolidColorStickerClass, StickerClass);

namespace {

constexpr SolidColorStickerClass::RGB black = {0, 0, 0};

} // namespace

std::shared_ptr<Shader> SolidColorStickerClass::shader() { return Shader::plainColorShader(); }

void SolidColorStickerClass::drawSticker(const Sticker& sticker, Effect& effect) {
    const platform::Size size = effect.size();
    if (!loadAttribsForPosition(sticker.transform(), sticker.x(), sticker.y(), size.width, size.height)) return;
    drawWithWidth(sticker.width(), sticker.height(), sticker.color());
}

// Expects the quad to be placed already; width and height are halved because the corners are
// counted from its centre.
void SolidColorStickerClass::drawWithWidth(float width, float height, const RGB& color) {
    const auto program = shader();
    if (!program) return;
    const auto corners = quadCorners(width / 2, height / 2);
    setPositions(corners.data());
    // One colour for every vertex: the attribute's constant value, not an array.
    if (const int attribute = program->attributeWithNameQuiet("color"); attribute >= 0) {
        // While the array is enabled GL reads colours from it and ignores the constant value set
        // next.
        glDisableVertexAttribArray(static_cast<GLuint>(attribute));
        glVertexAttrib4f(static_cast<GLuint>(attribute), color[0], color[1], color[2], 1);
    }
    beginBlending();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    endBlending();
    disableAttribs();
}

void SolidColorStickerClass::drawIconInView(const EAGLView& /*view*/, float width, float height, float /*t*/) {
    if (!loadAttribsForPosition({}, 0, 0, width, height)) return;
    // There is no sticker to take a colour from here, so the icon uses the starting black. It
    // covers 1.8 of the view's 2 units.
    drawWithWidth(1.8f, 1.8f * aspectRatio(), black);
}

void SolidColorStickerClass::drawStickerAt(const EAGLView& view, float x, float y, float width) {
    const platform::Size size = view.bounds().size;
    const platform::Point place = placeOfViewPoint(view, x, y);
    if (!loadAttribsForPosition({}, place.x, place.y, size.width, size.height)) return;
    // View points become sticker units, with 2 units across the view: 50 points in a view 200 wide
    // give 0.5.
    const float side = 2 * width / size.width;
    drawWithWidth(side, side, black);
}
