/*
 * Draws a sticker as a window whose texture coordinates come from its place on screen, so moving
 * it reveals another part of the picture. The sticker, the menu icon and the drag preview share
 * one path: loadAttribsForPosition places the quad, loadTexture points the sampler at the live
 * picture, and drawWithWidth computes corners and coordinates and draws. The order matters, since
 * the later steps rely on the placement and on the program being in use. The callers differ mainly
 * in where the base matrix comes from.
 */
#include "engine/layers/OverlayStickerClass.h"

#include <GLES2/gl2.h>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/LentEffectSizes.h"
#include "engine/effect/SharedLooks.h"
#include "engine/effect/StandardEffect.h"
#include "engine/layers/Sticker.h"
#include "engine/render/EAGLView.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(OverlayStickerClass, StickerClass);

namespace {

constexpr OverlayStickerClass::RGB white = {1, 1, 1};

// How the effect maps the drawn view onto the live picture: its texture base matrix from its last
// draw, or the source's mapping for its size when it keeps none.
Mat3 baseMatrixOf(Effect& effect) {
    if (auto* standard = dynamic_cast<StandardEffect*>(&effect)) return standard->textureBaseMatrix();
    Mat3 matrix{};
    EffectEnvironment::current()->loadMatrix(matrix, effect.size());
    return matrix;
}

// The picture under the menu icon's window: black and white under an unchanged window, the plain
// live picture under a recoloured one (and whenever the black-and-white look is missing).
std::shared_ptr<Effect> iconPicture(std::int32_t type) {
    if (type == 0)
        if (auto blackAndWhite = sharedBlackAndWhiteEffect()) return blackAndWhite;
    const auto effects = Effect::effects();
    return effects.empty() ? nullptr : effects.front();
}

} // namespace

void OverlayStickerClass::setupWithArg(const std::string& arg) {
    setup();
    type_ = integerArgument(arg);
}

std::shared_ptr<Shader> OverlayStickerClass::shader() {
    // Faded edges take precedence over the type. The choice is made afresh on each call, so the
    // type and the edge setting must not change between placing the quad and drawing it.
    if (fadedEdges()) return Shader::multiplyTexturesShader();
    if (type_ != 0) return Shader::swapColorsShader();
    return StickerClass::shader();
}

void OverlayStickerClass::drawSticker(const Sticker& sticker, Effect& effect) {
    const platform::Size size = effect.size();
    if (!loadAttribsForPosition(sticker.transform(), sticker.x(), sticker.y(), size.width, size.height)) return;
    loadTexture();
    drawWithWidth(sticker.width(), sticker.height(), effect.t(), baseMatrixOf(effect), sticker.color());
}

// Clip coordinates from -1 to 1 become 0 to 1: the corner (-1, 1) gives (0, 1), or (0, -1) with a
// flip of -1. There is no division by the fourth component, so the sticker matrix has to be
// affine. The final 1 lets a 3x3 matrix apply its translation.
Vec3 OverlayStickerClass::shownPlace(float x, float y) {
    const Vec4 clip = mat4MultiplyVec4(stickerMatrix(), {x, y, 0, 1});
    const float flip = static_cast<float>(EffectEnvironment::current()->yFlip());
    return {(clip[0] + 1) / 2, (clip[1] + 1) / 2 * flip, 1};
}

// Mapping just the corners is enough: with affine matrices, interpolation between them gives each
// pixel the picture point at its own place.
std::array<float, 8> OverlayStickerClass::windowTcoords(float halfWidth, float halfHeight, const Mat3& baseMatrix) {
    const auto corners = quadCorners(halfWidth, halfHeight);
    std::array<float, 8> tcoords{};
    for (std::size_t i = 0; i < 8; i += 2) {
        const Vec3 t = mat3MultiplyVec3(baseMatrix, shownPlace(corners[i], corners[i + 1]));
        tcoords[i] = t[0];
        tcoords[i + 1] = t[1];
    }
    return tcoords;
}

void OverlayStickerClass::drawWithWidth(float width, float height, float t, const Mat3& baseMatrix,
                                        const RGB& color) {
    const auto program = shader();
    if (!program) return;
    // The time factor narrows the width alone. Corners and texture coordinates use the same
    // narrowed half width, so the picture inside is cropped rather than squeezed.
    const float halfWidth = width / 2 * widthFactorAt(t), halfHeight = height / 2;
    const auto corners = quadCorners(halfWidth, halfHeight);
    const auto tcoords = windowTcoords(halfWidth, halfHeight, baseMatrix);
    setPositions(corners.data());
    setTcoords(tcoords.data());
    // A negative value means there is no extra attribute array to switch off after the draw.
    const int frameAttribute = fadedEdges() ? loadFadedEdges(*program, type_ == 0) : -1;
    if (type_ != 0) {
        // Without a matrix the uniform keeps its previous value.
        if (const auto matrix = colorPairMatrix({0, 0, 0}, color))
            glUniformMatrix4fv(program->uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, matrix->data());
    }
    beginBlending();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    endBlending();
    disableAttribs();
    // Attribute arrays stay enabled in the GL context, so this one would otherwise carry over into
    // later draws.
    if (frameAttribute >= 0) glDisableVertexAttribArray(static_cast<GLuint>(frameAttribute));
}

void OverlayStickerClass::drawIconInView(const EAGLView& view, float width, float height, float /*t*/) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes.
    if (!(width > 0) || !(height > 0)) return;
    // Stays the identity when there is no effect to draw beneath the window.
    Mat3 baseMatrix = mat3Identity();
    if (auto picture = iconPicture(type_)) {
        const float scale = view.contentScaleFactor();
        // Made before the sizes are changed and alive until the block ends, so it spans both the
        // draw and the reading of the matrix.
        LentEffectSizes lent(*picture);
        picture->setSize({width, height});
        picture->setStableSize({width, height});
        picture->setFullSize(view.bounds().size);
        picture->setStableScaleFactor(scale);
        picture->setScaleFactor(scale);
        picture->draw();
        // Read after the draw, because a standard effect's matrix dates from its last draw.
        baseMatrix = baseMatrixOf(*picture);
    }
    if (!loadAttribsForPosition({}, 0, 0, width, height)) return;
    loadTexture();
    // The view is 2 sticker units across, so 1.8 covers nine tenths of its width.
    drawWithWidth(1.8f, 1.8f * aspectRatio(), 0, baseMatrix, white);
}

void OverlayStickerClass::drawStickerAt(const EAGLView& view, float x, float y, float width) {
    const platform::Size size = view.bounds().size;
    const platform::Point place = placeOfViewPoint(view, x, y);
    if (!loadAttribsForPosition({}, place.x, place.y, size.width, size.height)) return;
    loadTexture();
    Mat3 baseMatrix{};
    EffectEnvironment::current()->loadMatrix(baseMatrix, size);
    // Converts view points to sticker units: a width of 100 in a view 400 wide gives 0.5.
    const float side = 2 * width / size.width;
    drawWithWidth(side, side, 0, baseMatrix, white);
}

void OverlayStickerClass::initSticker(Sticker& sticker) { sticker.setColor(white); }

// glUniform1i acts on the program in use, which must therefore be the one shader() returns here.
void OverlayStickerClass::loadTexture() {
    if (const auto program = shader()) glUniform1i(program->uniformWithNameQuiet("s_texture"), 0);
}
