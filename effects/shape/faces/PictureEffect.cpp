/*
 * Shows a still picture with the live one appearing in its holes. applyScene copies one variant of
 * a scene into the fields; draw waits for both textures, lays the picture out as a quad, then
 * blends each active hole over it using the same quad. Holes and face rectangles are in pixels of
 * the still picture with y running down, while the quad is in effect units with y up. Drags and
 * pinches change the face rectangles, and adjustFaceRect afterwards makes each one cover its hole
 * again.
 */
#include "effects/shape/faces/PictureEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"
#include "engine/render/ThumbnailTexture.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_ABSTRACT_CLASS(PictureEffect, DirectionsEffect);

namespace {

// Below this mean brightness the live picture counts as black: the tint stays finite.
constexpr float darkestAverage = 0.05f;

void uploadMatrix3(Shader& shader, const char* name, const Mat3& matrix) {
    glUniformMatrix3fv(shader.uniformWithNameQuiet(name), 1, GL_FALSE, matrix.data());
}

} // namespace

// The scene is looked up by the receiver's name when the group is set up, so one operation serves
// every class that registers it. A name without a scene is treated like one without shared
// touches.
MultiEffectSetupOperation pictureSceneTouches() {
    return [](const std::string& receiver, MultiEffect& group) {
        const PictureScene* scene = pictureSceneNamed(receiver);
        // Each variant keeps its own alignment unless face and mouth are meant to move together.
        if (!scene || !scene->sharedTouches) group.setAllChildrenGetTouches(false);
    };
}

void PictureEffect::createShader() {
    // The shader cache makes the one program all picture effects share.
    setShader(Shader::shaderWithVertexName("Picture", "Picture"));
    portraitScale_ = landscapeScale_ = 1;
}

void PictureEffect::applyScene(std::string_view className) {
    // An unknown name leaves the fields as they were.
    if (const PictureScene* scene = pictureSceneNamed(className)) applyScene(*scene);
}

void PictureEffect::applyScene(const PictureScene& scene) {
    if (scene.variants.empty()) return;
    // A type outside the list takes the nearest variant: with two variants, -1 gives the first and
    // 5 the second.
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(type_, 0)), scene.variants.size() - 1);
    const PictureSceneVariant& variant = scene.variants[index];
    origWidth_ = static_cast<float>(variant.width);
    origHeight_ = static_cast<float>(variant.height);
    for (int i = 0; i < 4; ++i) holes_[static_cast<std::size_t>(i)] = {variant.faces[i], variant.holes[i]};
    holeFirst_ = variant.holeFirst;
    // The limit keeps the loops from holeFirst_ to holeLast_ inside the four slots.
    holeLast_ = std::min(variant.holeLast, 3);
    cropY1_ = scene.cropY1;
    cropY2_ = scene.cropY2;
    // A negative centre in the scene stands for the middle of the picture.
    centerX_ = scene.centerX < 0 ? origWidth_ / 2 : scene.centerX;
    centerY_ = scene.centerY < 0 ? origHeight_ / 2 : scene.centerY;
    portraitScale_ = scene.portraitScale;
    color_ = scene.color;
    baseTexture_ = ThumbnailTexture::textureWithThumbnailFile(std::string(scene.thumbnail), std::string(scene.picture));
    // Without a mask name texture_ is not touched; while it is null, loadPicture stays false and
    // draw shows nothing.
    if (!variant.mask.empty()) texture_ = TextureFile::cachedTextureFile(std::string(variant.mask));
}

bool PictureEffect::loadPicture() {
    // Both are asked, so that both start loading.
    const bool mask = texture_ && texture_->loaded();
    const bool picture = baseTexture_ && baseTexture_->loaded();
    return mask && picture;
}

// Fills v with left bottom, left top, right bottom, right top, the order in which drawHole reads
// the edges back.
void PictureEffect::cropPhotoForPortrait(bool portrait, float v[8]) {
    float left, right, bottom, top;
    if (portrait) {
        // The height fills the view and column centerX_ lands on x 0. A 1000 x 1500 picture with
        // maxY 1.5 is 2 wide; centerX_ 250 puts its left edge at -0.5 and its right at 1.5, before
        // portraitScale_.
        const float y = maxY();
        const float w = origWidth_ * 2 * y / origHeight_;
        const float c = centerX_ / origWidth_ * w;
        left = -c * portraitScale_;
        right = (w - c) * portraitScale_;
        bottom = -y * portraitScale_;
        top = y * portraitScale_;
    } else if (cropY1_ != 0) {
        // Rows cropY1_ and cropY2_ land on y 1 and -1. For 200 and 600, m is 400 and k 200, so the
        // top is at 2. A cropY1_ of 0 means no crop.
        const float m = (cropY1_ + cropY2_) / 2, k = (cropY2_ - cropY1_) / 2;
        top = m / k;
        bottom = -(origHeight_ - m) / k;
        right = origWidth_ / (2 * k);
        left = -right;
    } else {
        // The width fills the view and row centerY_ lands on y 0: a 1000 x 1500 picture with maxX
        // 1 is 3 high, and centerY_ 500 puts its bottom at -2 and its top at 1.
        const float x = maxX();
        const float h = origHeight_ * 2 * x / origWidth_;
        left = -x;
        right = x;
        bottom = -(1 - centerY_ / origHeight_) * h;
        top = h + bottom;
    }
    const float quad[8] = {left, bottom, left, top, right, bottom, right, top};
    std::copy(quad, quad + 8, v);
}

platform::Size PictureEffect::portraitScreenSize() const {
    platform::Size screen = EffectEnvironment::current()->portraitScreenSize();
    // Written as a negated test so that NaN also falls through to the next size; the swap below
    // then makes width the shorter side.
    if (!(screen.width > 0) || !(screen.height > 0)) screen = fullSize();
    if (!(screen.width > 0) || !(screen.height > 0)) screen = size();
    if (screen.width > screen.height) std::swap(screen.width, screen.height);
    return screen;
}

// Gives the face rectangle the screen's proportions, then enlarges and moves it until it covers
// the hole. The order matters: the final limits on x and y need a rectangle at least as large as
// the hole.
void PictureEffect::adjustFaceRect(Hole& hole) {
    const platform::Size screen = portraitScreenSize();
    const float g = screen.height > 0 ? screen.width / screen.height : 1;
    float x = static_cast<float>(hole.faceRect.x), y = static_cast<float>(hole.faceRect.y);
    float w = static_cast<float>(hole.faceRect.width), h = static_cast<float>(hole.faceRect.height);
    // An empty rectangle starts as a 1 x 1 square and grows to the hole below.
    if (!(w > 0) || !(h > 0)) w = h = 1;
    // Short side over long side, so a rectangle lying on its side matches too. With g 0.5, 200 x
    // 100 is kept, while 300 x 200 becomes an upright 300 x 600 about the same centre.
    const float f = std::min(w, h) / std::max(w, h);
    if (std::fabs(f - g) > 0.03f && g > 0) {
        const float cx = x + w / 2, cy = y + h / 2;
        if (w > h)
            h = w / g;
        else
            w = h * g;
        x = cx - w / 2;
        y = cy - h / 2;
    }
    const float hx = static_cast<float>(hole.holeRect.x), hy = static_cast<float>(hole.holeRect.y);
    const float hw = static_cast<float>(hole.holeRect.width), hh = static_cast<float>(hole.holeRect.height);
    if (w < hw || h < hh) {
        // The smallest even enlargement that covers the hole: a 100 x 200 face over a 150 x 160
        // hole has ratios 0.67 and 1.25, so it grows 1.5 times to 150 x 300.
        const float s = 1 / std::min(w / hw, h / hh);
        w *= s;
        h *= s;
    }
    // Keeps the hole inside the face: for a hole at x 100, 50 wide, a face 80 wide may start
    // anywhere from 70 to 100.
    x = std::min(std::max(x, hx + hw - w), hx);
    y = std::min(std::max(y, hy + hh - h), hy);
    hole.faceRect = {x, y, w, h};
}

void PictureEffect::dragToPoint(platform::Point p) {
    const float dx = p.x - dragPoint_.x, dy = p.y - dragPoint_.y;
    for (int i = holeFirst_; i <= holeLast_; ++i) {
        Hole& hole = holes_[static_cast<std::size_t>(i)];
        // One effect unit moves the face by a quarter of the picture: dx 0.4 on a width of 1000
        // gives 100 pixels. The y sign is reversed because picture rows run down.
        hole.faceRect.x += dx * origWidth_ * 0.25f;
        hole.faceRect.y -= dy * origHeight_ * 0.25f;
        adjustFaceRect(hole);
    }
    // Moving on even when adjustFaceRect held the face back lets a reversed drag act at once.
    dragPoint_ = p;
}

void PictureEffect::rotateBy(float, float zoom) {
    float k = std::exp(zoom);
    // Very large or very negative amounts turn into infinity or 0 and are ignored.
    if (!std::isfinite(k) || !(k > 0)) return;
    for (int i = holeFirst_; i <= holeLast_; ++i) {
        Hole& hole = holes_[static_cast<std::size_t>(i)];
        PictureRect& face = hole.faceRect;
        // Shrinking stops at the hole: a face 200 wide over a hole 150 wide raises a k of 0.5 to
        // 0.75.
        if (face.width * k < hole.holeRect.width) k = static_cast<float>(hole.holeRect.width / face.width);
        if (face.height * k < hole.holeRect.height) k = static_cast<float>(hole.holeRect.height / face.height);
        face.width *= k;
        face.height *= k;
        adjustFaceRect(hole);
    }
}

std::array<float, 3> PictureEffect::holeColor(float average) const {
    // Dividing by the mean brightens the tint for a dark live picture: 0.5 doubles it, and the
    // floor limits the gain to 20 times. An average that is not finite leaves the tint as it is.
    const float mean = std::isfinite(average) ? std::max(average, darkestAverage) : 1.0f;
    return {color_[0] / mean, color_[1] / mean, color_[2] / mean};
}

void PictureEffect::loadHoleColor(Shader& shader) {
    const std::array<float, 3> c = holeColor(average());
    glUniform3f(shader.uniformWithNameQuiet("color"), c[0], c[1], c[2]);
}

void PictureEffect::draw() {
    // These settings go in before loadPicture, because asking the textures whether they are loaded
    // starts the loading.
    if (texture_) texture_->setBitsPerPixel(1);
    if (baseTexture_) {
        baseTexture_->setBitsPerPixel(2);
        if (fullScreen()) baseTexture_->setFullScreen(true);
    }
    if (!loadPicture() || !shader()) return;
    // applyScene stores the scene's rectangles unfitted; the first frame with both textures fits
    // them once, and later gestures do their own fitting.
    if (!adjusted_) {
        for (int i = holeFirst_; i <= holeLast_; ++i) adjustFaceRect(holes_[static_cast<std::size_t>(i)]);
        adjusted_ = true;
    }
    const bool portrait = fullSize().width < fullSize().height;
    computeExtents();
    float quad[8];
    cropPhotoForPortrait(portrait, quad);
    drawPicture(quad);
    for (int i = holeFirst_; i <= holeLast_; ++i) drawHole(holes_[static_cast<std::size_t>(i)], quad, portrait);
}

void PictureEffect::drawPicture(const float quad[8]) {
    const std::shared_ptr<Shader> simple = Shader::simpleTextureShader();
    if (!simple) return;
    loadAttribsForShader(*simple);
    glUniform1i(simple->uniformWithNameQuiet("s_texture"), 1);
    bindPictureTexture(1, baseTexture_->name());
    uploadMatrix3(*simple, "textureEffectMatrix", mat3Identity());
    uploadMatrix3(*simple, "textureBaseMatrix", mat3Identity());
    // Here v grows downwards, with 0 at the top edge, the opposite of the coordinates drawHole
    // sends.
    const float tcoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    drawArrays(GL_TRIANGLE_STRIP, quad, tcoords, 4);
}

void PictureEffect::drawHole(Hole& hole, const float quad[8], bool portrait) {
    PictureRect& face = hole.faceRect;
    // A face rectangle follows the screen: upright in portrait, wide in landscape.
    const bool upright = face.width <= face.height;
    if (upright != portrait) {
        // Swapping the sides about the centre keeps their ratio, so adjustFaceRect accepts the
        // shape and only enlarges or moves it to cover the hole.
        const double cx = face.x + face.width / 2, cy = face.y + face.height / 2;
        std::swap(face.width, face.height);
        face.x = cx - face.width / 2;
        face.y = cy - face.height / 2;
        adjustFaceRect(hole);
    }
    // Adding the offset and then scaling takes the face rectangle to 0 to 1. With a width of 1000
    // and a face at 200, 400 wide, u 0.2 becomes 0 and u 0.6 becomes 1.
    setTOffset(static_cast<float>(-face.x / origWidth_), static_cast<float>(face.maxY() / origHeight_ - 1));
    textureEffectMatrix()[0] = static_cast<float>(origWidth_ / face.width);
    textureEffectMatrix()[4] = static_cast<float>(origHeight_ / face.height);
    loadAttribs();
    // loadAttribs has used these values; the neutral ones return so that no other draw inherits
    // this hole's mapping.
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = 1;
    setTOffset(0, 0);
    Shader& program = *shader();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(program.uniformWithNameQuiet("s_picture"), 1);
    bindPictureTexture(1, texture_->name());
    loadHoleColor(program);

    // Only the overlap of face and hole is drawn; once fitted, the face covers the hole, so that
    // is the hole itself. An empty hole draws nothing.
    const double x0 = std::max(face.x, hole.holeRect.x), x1 = std::min(face.maxX(), hole.holeRect.maxX());
    const double y0 = std::max(face.y, hole.holeRect.y), y1 = std::min(face.maxY(), hole.holeRect.maxY());
    if (x1 > x0 && y1 > y0) {
        const float u0 = static_cast<float>(x0 / origWidth_), u1 = static_cast<float>(x1 / origWidth_);
        const float vBottom = static_cast<float>(1 - y1 / origHeight_), vTop = static_cast<float>(1 - y0 / origHeight_);
        const float left = quad[0], bottom = quad[1], right = quad[4], top = quad[3];
        // Places a fraction of the picture on the quad drawPicture used, so the hole stays
        // aligned: edges at -1 and 1 put u 0.25 at -0.5.
        auto px = [&](float u) { return left + u * (right - left); };
        auto py = [&](float v) { return bottom + v * (top - bottom); };
        const float positions[8] = {px(u0), py(vBottom), px(u0), py(vTop), px(u1), py(vBottom), px(u1), py(vTop)};
        const float tcoords[8] = {u0, vBottom, u0, vTop, u1, vBottom, u1, vTop};
        drawArrays(GL_TRIANGLE_STRIP, positions, tcoords, 4);
    }
    // drawPicture sets no blending of its own, so it must not be left on for the next frame.
    glDisable(GL_BLEND);
}

std::string PictureEffect::directions() {
    if (EffectEnvironment::current()->isCamera()) return {};
    return platform::localized("Tap and drag to adjust face alignment.  Use two-finger pinch to adjust size.");
}

void PictureEffect::flushCache() {
    if (texture_) texture_->flush();
}

void PictureEffect::returnToMenu() {
    // Takes back the full-screen flag that draw set on the picture's texture.
    if (baseTexture_) baseTexture_->setFullScreen(false);
}

void PictureEffect::countEffects() {
    const PictureScene* scene = pictureSceneNamed(className());
    // Only a non-zero type in a scene with shared touches goes past this: it takes the counter's
    // present value and the letter a instead of running the base count.
    if (!scene || !scene->sharedTouches || type_ == 0) {
        DirectionsEffect::countEffects();
        return;
    }
    // A mouth variant moves with its face variant, so it carries that one's number.
    setEffectNumber(effectCounter());
    setEffectLetter('a');
}
