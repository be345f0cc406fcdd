/*
 * Draws a pair of glasses over the picture and fills each lens through a lens style. Three
 * children make up a group: one chooser for frames, one for lens styles, and the glasses shown;
 * picking a chooser hands its number to the shown child and moves the chooser to the next. The
 * children and the frame and mask textures are shared class-wide behind a lock, and the textures
 * are listed at group setup. When drawing, the frame number selects both the textures and the
 * geometry from which lens() places each lens.
 */
#include "effects/shape/faces/GlassesEffect.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <mutex>

#include "effects/shape/faces/GlassesLensStyles.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureInterface.h"

VANTOR_REGISTER_CLASS(GlassesEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return GlassesEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        GlassesEffect::multiEffectSetupWithParent(parent);
                    }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int index, MultiEffect& parent) {
                        return GlassesEffect::multiEffectSelected(child, index, parent);
                    }));

namespace {

// Each row gives the frame image's size in pixels, then for each lens its left, top, width, height
// and centre, with y counted down from the top. The centre is stored separately because it need
// not be the middle: the first lens spans 46 to 430, whose middle is 238, yet its centre is 227.
// Row i belongs to file number i + 1.
const GlassesEffect::FrameGeometry glassesFrames[GlassesEffect::frameCount] = {
    {{960, 394}, {{46, 35, 384, 336, 227, 192}, {534, 35, 384, 336, 732, 192}}},
    {{539, 209}, {{24, 22, 216, 165, 132, 104.5f}, {301, 21, 216, 165, 409, 103.5f}}},
    {{493, 233}, {{22, 21, 192, 192, 117.5f, 117}, {279, 20, 192, 192, 375.5f, 117}}},
    {{600, 263}, {{16, 16, 247, 232, 134, 124}, {337, 16, 247, 232, 462, 124}}},
    {{600, 162}, {{41, 18, 213, 126, 147, 77}, {344, 17, 213, 126, 452, 77}}},
    {{508, 198}, {{13, 35, 222, 149, 120, 106}, {271, 35, 222, 149, 386, 106}}},
    {{600, 188}, {{71, 37, 207, 137, 174, 103}, {323, 37, 207, 137, 427, 103}}},
    {{968, 289}, {{76, 32, 331, 232, 237, 138}, {561, 32, 331, 232, 731, 140}}},
};

// Previews narrower than this (points) show a close-up of the glasses.
constexpr float closeUpWidth = 100;

// The mutex guards all three lists and is not recursive, so a function holding it must not call
// another here that locks it.
struct ClassWide {
    std::mutex lock;
    EffectList children;
    std::vector<std::shared_ptr<TextureFile>> frames, masks;
};

ClassWide& classWide() {
    static ClassWide wide;
    return wide;
}

std::string numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

GlassesEffect* glassesOf(Effect* effect) { return dynamic_cast<GlassesEffect*>(effect); }

} // namespace

// Clamps the number, so -1 gives the first frame and 8 the last.
const GlassesEffect::FrameGeometry& GlassesEffect::glassesFrame(int framesNo) {
    return glassesFrames[std::clamp(framesNo, 0, frameCount - 1)];
}

GlassesEffect::GlassesEffect() = default;

GlassesEffect::GlassesEffect(Role role) : role_(role) {
    // Each chooser starts at number 1, so the first pick puts on the second frame or the second
    // lens style.
    if (role == Role::frameChooser) framesNo_ = 1;
    if (role == Role::lensChooser) effectNo_ = 1;
}

void GlassesEffect::setup() {
    StandardEffect::setup();
    placement_.zoom = 0.8f;
    placement_.center = {0, 0.36f};
    // effectNo_ is an index into this list, so its order is the order in which the lens chooser
    // steps through the styles. Every effect holds its own instances.
    lensEffects_ = {std::make_shared<StaticGlassesLensEffect>(),
                    std::make_shared<ColorGlassesLensEffect>(std::array<float, 4>{0, 0, 0, 0.5f}),
                    std::make_shared<CirclesGlassesLensEffect>(),
                    std::make_shared<ColorGlassesLensEffect>(std::array<float, 4>{0, 0, 1, 0.5f}),
                    std::make_shared<SpiralGlassesLensEffect>(),
                    std::make_shared<MagnifyGlassesLensEffect>(0.4f, 0.4f),
                    std::make_shared<MagnifyGlassesLensEffect>(2.0f, 2.0f),
                    std::make_shared<MagnifyGlassesLensEffect>(1.0f, -1.0f),
                    std::make_shared<ThreeDGlassesLensEffect>()};
}

EffectList GlassesEffect::multiEffectList() {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    // Made once and reused, so the children keep their numbers until resetClassWideForTesting()
    // drops them.
    if (wide.children.empty())
        wide.children = {std::make_shared<GlassesEffect>(Role::frameChooser),
                         std::make_shared<GlassesEffect>(Role::lensChooser), std::make_shared<GlassesEffect>(Role::shown)};
    return wide.children;
}

void GlassesEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    for (const std::shared_ptr<Effect>& child : parent.effects()) {
        GlassesEffect* glasses = glassesOf(child.get());
        // Only the shown child becomes current; multiEffectSelected() depends on finding it there.
        if (!glasses || glasses->role() != Role::shown) continue;
        parent.setCurrentEffect(child);
        parent.setEffect(*child, true);
    }
    parent.setLeftSideCount(1);
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    // Both lists are emptied and refilled together, so a repeated setup adds no duplicates and one
    // index finds a frame and its own mask.
    wide.frames.clear();
    wide.masks.clear();
    for (int n = 1; n <= frameCount; ++n) {
        wide.frames.push_back(TextureFile::cachedTextureFile(numbered("frame%d.png", n)));
        wide.masks.push_back(TextureFile::cachedTextureFile(numbered("frame%dmask.gif", n)));
    }
}

bool GlassesEffect::multiEffectSelected(Effect& child, int, MultiEffect& parent) {
    GlassesEffect* tapped = glassesOf(&child);
    const std::shared_ptr<Effect> current = parent.currentEffect();
    GlassesEffect* shown = glassesOf(current.get());
    if (!tapped || !shown || tapped == shown) return false;
    // The floor of 1 keeps the modulo below from dividing by zero while the shown child has no
    // styles yet.
    const int styles = std::max<int>(1, static_cast<int>(shown->lensEffects_.size()));
    if (tapped->role() == Role::lensChooser) {
        shown->effectNo_ = tapped->effectNo_;
        // Wraps after the last style: with nine, a chooser at 8 gives the shown glasses 8 and goes
        // on to 0.
        tapped->effectNo_ = (shown->effectNo_ + 1) % styles;
    } else if (tapped->role() == Role::frameChooser) {
        shown->framesNo_ = tapped->framesNo_;
        // The same step for frames, so after the eighth, number 7, the chooser offers number 0.
        tapped->framesNo_ = (shown->framesNo_ + 1) % frameCount;
    }
    // Each chooser previews its next choice with the other's current setting.
    for (const std::shared_ptr<Effect>& other : parent.effects()) {
        GlassesEffect* chooser = glassesOf(other.get());
        if (!chooser) continue;
        if (chooser->role() == Role::lensChooser) chooser->framesNo_ = shown->framesNo_;
        if (chooser->role() == Role::frameChooser) chooser->effectNo_ = shown->effectNo_;
    }
    return false;
}

void GlassesEffect::resetClassWideForTesting() {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    wide.children.clear();
    wide.frames.clear();
    wide.masks.clear();
}

std::shared_ptr<TextureInterface> GlassesEffect::frameTexture() const {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    // A negative number turns into a huge index here, fails the test below and reaches the clamped
    // file name instead.
    const auto i = static_cast<std::size_t>(framesNo_);
    if (i < wide.frames.size()) return wide.frames[i];
    // Drawn outside a group (made by name): the frame's file straight from the cache.
    return TextureFile::cachedTextureFile(numbered("frame%d.png", std::clamp(framesNo_, 0, frameCount - 1) + 1));
}

std::shared_ptr<TextureInterface> GlassesEffect::maskTexture() const {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    // Must choose by the same rule as frameTexture(), or a mask would be laid over another frame's
    // lenses.
    const auto i = static_cast<std::size_t>(framesNo_);
    if (i < wide.masks.size()) return wide.masks[i];
    return TextureFile::cachedTextureFile(numbered("frame%dmask.gif", std::clamp(framesNo_, 0, frameCount - 1) + 1));
}

// Wide views keep the usual projection. In a small preview the visible area is narrowed to the
// glasses' own width, centred on them, so they fill the cell from side to side.
void GlassesEffect::loadMvpMatrix() {
    if (size().width > closeUpWidth) {
        StandardEffect::loadMvpMatrix();
        return;
    }
    const platform::Point c = placement_.center;
    const float zoom = placement_.zoom;
    // Scales the half height by the view's proportions to avoid stretching. With zoom 0.8, maxX 1
    // and maxY 1.5 it is 1.2, so around a centre at 0.36 y runs from -0.84 to 1.56. Without a
    // width yet it falls back to a square.
    const float f = maxX() > 0 ? maxY() / maxX() * zoom : zoom;
    Mat4 projection = mat4MakeOrtho(c.x - zoom, c.x + zoom, c.y - f, c.y + f, -1, 1);
    flipYMatrix(projection);
    setMvpMatrix(projection);
}

void GlassesEffect::dragToPoint(platform::Point point) { placement_.dragToPoint(point, maxX()); }

void GlassesEffect::rotateBy(float, float zoom) { placement_.pinch(zoom, 0.5f, 10); }

// Turns the frame's pixel geometry into the coordinates a lens style draws with, using the current
// zoom and centre, so the lenses follow the glasses when they are dragged or pinched. Any index
// outside 0 and 1 uses the nearer lens's geometry.
GlassesLensEffect::Lens GlassesEffect::lens(int i, unsigned maskTexture) const {
    const FrameGeometry& frame = glassesFrame(framesNo_);
    const float* r = frame.lenses[std::clamp(i, 0, 1)];
    const float fw = frame.size.width, fh = frame.size.height;
    const float zoom = placement_.zoom;
    // zoom is half the drawn width, and g is the half height that keeps the image's proportions:
    // 394 * 0.8 / 960, about 0.328, for the first frame.
    const float g = fh * zoom / fw;
    const float left = placement_.center.x - zoom, bottom = placement_.center.y - g;
    GlassesLensEffect::Lens lens;
    lens.index = i;
    lens.frameRect = platform::Rect::make(left, bottom, 2 * zoom, 2 * g);
    // The table counts y from the top and this rectangle from the bottom, hence the subtraction
    // from fh. For the first frame at zoom 0.8 and centre (0, 0.36), lens 0 starts at about
    // (-0.723, 0.07) and measures 0.64 by 0.56.
    lens.lensRect = platform::Rect::make(left + 2 * zoom * r[0] / fw, bottom + 2 * g * (fh - (r[1] + r[3])) / fh,
                                         2 * zoom * r[2] / fw, 2 * g * r[3] / fh);
    // Stand in for extents not yet set, so the divisions below stay finite.
    const float mx = maxX() > 0 ? maxX() : 1, my = maxY() > 0 ? maxY() : 1;
    const platform::Rect& l = lens.lensRect;
    // Maps the view's range of -maxX to maxX onto 0 to 1, and y likewise, to find the part of the
    // picture behind the lens. With maxX 1, the left edge at -0.723 becomes about 0.138.
    lens.lensTextureRect = platform::Rect::make(l.origin.x / (2 * mx) + 0.5f, l.origin.y / (2 * my) + 0.5f,
                                                l.size.width / (2 * mx), l.size.height / (2 * my));
    lens.center = {left + 2 * zoom * r[4] / fw, bottom + 2 * g * (1 - r[5] / fh)};
    lens.textureCenter = {lens.center.x / (2 * mx) + 0.5f, lens.center.y / (2 * my) + 0.5f};
    // Fractions of the mask image, which shares the frame's layout. Here y is still counted from
    // the top, unlike in lensRect.
    lens.maskRect = platform::Rect::make(r[0] / fw, r[1] / fh, r[2] / fw, r[3] / fh);
    lens.matrix = mvpMatrix();
    lens.maskTexture = maskTexture;
    return lens;
}

void GlassesEffect::draw() {
    const FrameGeometry& geometry = glassesFrame(framesNo_);
    framesSize_ = geometry.size;
    const std::shared_ptr<TextureInterface> frame = frameTexture();
    const std::shared_ptr<TextureInterface> mask = maskTexture();
    // The picture goes down first, since the frame and then the lenses are blended over it.
    StandardEffect::draw();
    if (!shader() || !frame || !frame->loaded()) return;
    // The same half height as in lens(); if the two differed, the lenses would not sit in the
    // frame's openings.
    const float g = framesSize_.height * placement_.zoom / framesSize_.width;
    placement_.draw(*this, frame->name(), g);
    // Without a loaded mask the frame is still shown, only with no lens effect.
    if (!lensEffects_.empty() && mask && mask->loaded()) {
        // Negative numbers count as 0 and large ones wrap, so the index is always inside the list,
        // even when a subclass has shortened it.
        const std::size_t style = static_cast<std::size_t>(std::max(effectNo_, 0)) % lensEffects_.size();
        GlassesLensEffect& lensStyle = *lensEffects_[style];
        lensStyle.setup();
        // The style is given this effect before either lens is drawn; both lenses then use the
        // same style object.
        lensStyle.setGlasses(this);
        // Still blending as the frame was drawn.
        for (int i = 0; i < 2; ++i) lensStyle.drawLens(lens(i, mask->name()));
    }
    // Ends the blending begun for the frame, once both lenses are done.
    glDisable(GL_BLEND);
}
