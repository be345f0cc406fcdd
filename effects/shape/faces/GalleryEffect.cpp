/*
 * Draws a stored picture of a wall, then fills its six frames by running other effects inside
 * them. draw() first lays the wall on a unit square, then changes the matrix to picture pixels, so
 * that the scene table's corners can be used directly. drawFrame() borrows a shared instance of
 * each effect, picks its texture, draws, and puts the borrowed settings back. A frame whose effect
 * has no instance is passed over.
 */
#include "effects/shape/faces/GalleryEffect.h"

#include <GLES2/gl2.h>

#include <functional>

#include "effects/color/PopArtEffect.h"
#include "effects/filters/BrelvoEffect.h"
#include "effects/filters/ColorSeparationEffect.h"
#include "effects/filters/QuantizeColorsEffect.h"
#include "effects/filters/SaturateEffect.h"
#include "effects/sketch/SketchEffect.h"
#include "engine/effect/LentEffectSizes.h"
#include "engine/render/GLError.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(GalleryEffect, PictureEffect);

namespace {

// One frame of the wall: the effect it shows its picture through (found by class, never owned),
// the picture's proportions and the label of the GL error check after it; its corners are the
// scene table's.
struct GalleryFrame {
    // A function rather than a stored pointer, so the instance is looked up at each draw and may
    // be null.
    std::function<std::shared_ptr<StandardEffect>()> effect;
    float aspectRatio;
    const char* errorLabel;
};

// The position in this table also picks the entry in galleryFrameCorners(), so the two must keep
// the same order and the corner table needs at least as many entries.
const GalleryFrame galleryFrames[] = {
    {[] { return QuantizeColorsEffect::sharedQuantizeColorsEffect(); }, 1.9872612f, nullptr},
    {[] { return PopArtEffect::sharedPopArtEffect(); }, 1.7357143f, "gallery 1"},
    {[] { return SaturateEffect::sharedSaturateEffect(); }, 1.75f, "gallery 2"},
    {[] { return ColorSeparationEffect::sharedColorSeparationEffect(); }, 2.7352941f, "gallery 3"},
    {[] { return SketchEffect::sharedSketchEffect(); }, 3.12f, "gallery 4"},
    {[] { return BrelvoEffect::sharedBrelvoEffect(); }, 0.8014706f, "gallery 5"},
};
// These two are positions in the table above and must follow their rows if it is reordered.
constexpr int popArtFrame = 1;
constexpr int brelvoFrame = 5;

} // namespace

void GalleryEffect::createShader() { setShader(Shader::simpleTextureShader()); }

void GalleryEffect::setup() {
    PictureEffect::setup();
    applyScene("GalleryEffect");
}

bool GalleryEffect::loadPicture() { return baseTexture_ && baseTexture_->loaded(); }

void GalleryEffect::loadMvpMatrix() {
    const platform::Size s = size();
    const float width = s.width > 0 ? s.width : 1, height = s.height > 0 ? s.height : 1;
    Mat4 projection;
    if (width > height) {
        // The picture's full width fills the view and d is the margin above and below. At 2:1, d
        // is about -0.145, which crops that share from the top and the bottom; below 960:619 it is
        // positive and leaves bands.
        const float d = (1 - (width / height) * pictureHeight / pictureWidth) / 2;
        projection = mat4MakeOrtho(0, 1, -d, 1 + d, -1, 1);
    } else {
        // Columns 248 to 940 of the picture fill the width.
        const float k = 619.0f * width / (692.0f * height);
        // k is the view's proportions over those of the 692 by 619 section. For a square view k is
        // about 0.895, so y runs from about -0.059 to 1.059 and the section sits centred with a
        // narrow band at each end.
        const float l = (1 - k) / 2;
        projection = mat4MakeOrtho(0.25833333f, 0.9791667f, -l / k, 1 / k - l / k, -1, 1);
    }
    setExtents(1, 1);
    flipYMatrix(projection);
    setMvpMatrix(projection);
}

void GalleryEffect::draw() {
    if (baseTexture_) {
        baseTexture_->setBitsPerPixel(2);
        if (fullScreen()) baseTexture_->setFullScreen(true);
    }
    if (!loadPicture() || !shader()) return;
    loadAttribs();
    Shader& program = *shader();
    glUniform1i(program.uniformWithNameQuiet("s_texture"), 1);
    bindPictureTexture(1, baseTexture_->name());
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    const float square[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    // The picture's v runs down from the top, so the square's lower corners take v = 1 and its
    // upper ones v = 0.
    const float tcoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    drawArrays(GL_TRIANGLE_STRIP, square, tcoords, 4);
    // From here on corners are given in picture pixels, x right and y down.
    Mat4 pixels = mat4Translate(mvpMatrix(), 0, 1, 0);
    // With the translation this takes pixel (x, y) to (x / 960, 1 - y / 619): (0, 0) lands on the
    // square's top left corner and (960, 619) on its bottom right.
    pixels = mat4Scale(pixels, 1 / pictureWidth, -1 / pictureHeight, 1);
    setMvpMatrix(pixels);
    reloadMvpMatrix();
    for (int frame = 0; frame < static_cast<int>(std::size(galleryFrames)); ++frame) drawFrame(frame);
}

void GalleryEffect::drawFrame(int index) {
    const GalleryFrame& frame = galleryFrames[index];
    const GalleryFrameCorners& c = galleryFrameCorners()[static_cast<std::size_t>(index)];
    const std::shared_ptr<StandardEffect> effect = frame.effect();
    if (!effect || effect.get() == this) return;
    // Its own menu cell must still show the live picture at its own size afterwards.
    const LentEffectSizes lent(*effect);
    // Restores the texture unit when the function is left. It is declared after lent and so is
    // destroyed first, while the effect is still held by the local pointer.
    struct UnitBack {
        StandardEffect& effect;
        unsigned unit;
        ~UnitBack() { effect.setSourceTextureUnit(unit); }
    } unitBack{*effect, effect->sourceTextureUnit()};
    float tcoords[8];
    selectTextureForEffect(*effect, index, tcoords, frame.aspectRatio);
    if (index == brelvoFrame) {
        effect->setTextureAverage(textureAverage());
        needsAverage();
    }
    if (index == popArtFrame) {
        if (auto popArt = std::dynamic_pointer_cast<PopArtEffect>(effect)) {
            // Swaps the second and third coordinate pairs, so that they match the corner order of
            // the pop-art call instead of that of a triangle strip.
            const float reordered[8] = {tcoords[0], tcoords[1], tcoords[4], tcoords[5],
                                        tcoords[2], tcoords[3], tcoords[6], tcoords[7]};
            popArt->setSize(size());
            // In the order the pop-art call takes them: the frame's lower corners first.
            popArt->drawWithTopLeft({c[4], c[5]}, {c[6], c[7]}, {c[0], c[1]}, {c[2], c[3]}, reordered, mvpMatrix());
        }
    } else {
        effect->drawVertices(c.data(), 2, tcoords, GL_TRIANGLE_STRIP, 4, this);
    }
    if (frame.errorLabel) checkGLError(frame.errorLabel);
}
