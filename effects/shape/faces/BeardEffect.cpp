/*
 * Draws one of seven beard images over the picture, at a place and size kept in an
 * OverlayPlacement. A group holds two children, a chooser and the shown beard; picking the chooser
 * hands its beard number to the shown one and moves the chooser on. The children and the textures
 * are shared class-wide behind one lock, and the textures are listed when a group is set up. A
 * beard drawn without that list fetches its own file from the cache.
 */
#include "effects/shape/faces/BeardEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/effect/MultiEffect.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"

VANTOR_REGISTER_CLASS(BeardEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return BeardEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        BeardEffect::multiEffectSetupWithParent(parent);
                    }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int index, MultiEffect& parent) {
                        return BeardEffect::multiEffectSelected(child, index, parent);
                    }));

namespace {

const BeardEffect::Placement beardPlacements[BeardEffect::beardCount] = {
    {0.8f, -0.809375f}, {0.8f, -0.090625f}, {0.8f, -0.253125f}, {0.5f, -0.8375f},
    {0.87f, -0.475f},   {0.474f, -0.529f},  {0.82f, -0.276f},
};

// The beard set up first and shown at first.
constexpr int firstBeard = 5;

// The mutex guards both lists and is not recursive, so code that holds it must not call another
// function here that locks it.
struct ClassWide {
    std::mutex lock;
    EffectList children;
    std::vector<std::shared_ptr<TextureFile>> beards;
};

ClassWide& classWide() {
    static ClassWide wide;
    return wide;
}

BeardEffect* beardOf(Effect* effect) { return dynamic_cast<BeardEffect*>(effect); }

} // namespace

// Out-of-range numbers are clamped: -1 gives the first beard and 7 gives the last.
BeardEffect::Placement BeardEffect::beardPlacement(int framesNo) {
    return beardPlacements[std::clamp(framesNo, 0, beardCount - 1)];
}

void BeardEffect::setup() {
    StandardEffect::setup();
    framesNo_ = firstBeard;
    placement_.zoom = beardPlacements[firstBeard].halfWidth;
    placement_.center = {0, beardPlacements[firstBeard].centerY};
}

EffectList BeardEffect::multiEffectList() {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    // The two children are made once and handed out again on later calls, so their state lasts
    // until resetClassWideForTesting() clears the list.
    if (wide.children.empty()) {
        auto chooser = std::make_shared<BeardEffect>(true);
        chooser->framesNo_ = 1;
        wide.children = {chooser, std::make_shared<BeardEffect>(false)};
    }
    return wide.children;
}

void BeardEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    for (const std::shared_ptr<Effect>& child : parent.effects()) {
        BeardEffect* beard = beardOf(child.get());
        // Only the beard that is not the chooser becomes the current effect; multiEffectSelected()
        // later finds it through currentEffect().
        if (!beard || beard->chooser()) continue;
        parent.setCurrentEffect(child);
        parent.setEffect(*child, true);
    }
    parent.setLeftSideCount(1);
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    // Emptied first, so that a second group setup does not append another seven. Entry i then
    // holds file i + 1: beard number 5 is beard6.png.
    wide.beards.clear();
    for (int n = 1; n <= beardCount; ++n)
        wide.beards.push_back(TextureFile::cachedTextureFile("beard" + std::to_string(n) + ".png"));
}

bool BeardEffect::multiEffectSelected(Effect& child, int, MultiEffect& parent) {
    BeardEffect* tapped = beardOf(&child);
    const std::shared_ptr<Effect> current = parent.currentEffect();
    BeardEffect* shown = beardOf(current.get());
    if (!tapped || !shown || !tapped->chooser() || tapped == shown) return false;
    const int k = std::clamp(tapped->framesNo_, 0, beardCount - 1);
    shown->framesNo_ = k;
    // The chooser wraps round. If it offers 6, the shown beard becomes 6 and the chooser goes to
    // (6 + 1) % 7 = 0.
    tapped->framesNo_ = (k + 1) % beardCount;
    // The new beard starts from its own table size and height, which discards what dragging and
    // pinching had set for the last one.
    shown->placement_.zoom = beardPlacements[k].halfWidth;
    shown->placement_.center = {0, beardPlacements[k].centerY};
    return false;
}

void BeardEffect::resetClassWideForTesting() {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    wide.children.clear();
    wide.beards.clear();
}

std::shared_ptr<TextureInterface> BeardEffect::beardTexture() const {
    ClassWide& wide = classWide();
    std::lock_guard lock(wide.lock);
    const auto i = static_cast<std::size_t>(framesNo_);
    if (i < wide.beards.size()) return wide.beards[i];
    // Drawn outside a group (by name, in the tool): the beard's file straight from the cache.
    return TextureFile::cachedTextureFile("beard" + std::to_string(framesNo_ + 1) + ".png");
}

void BeardEffect::draw() {
    StandardEffect::draw();
    const std::shared_ptr<TextureInterface> beard = beardTexture();
    // The picture is already drawn by now, so a beard that is not loaded leaves the plain picture
    // on view.
    if (!shader() || !beard || !beard->loaded()) return;
    loadAttribs();
    placement_.draw(*this, beard->name(), placement_.zoom * beard->aspectRatio());
    // Blending was needed for the beard only and must not carry over into later drawing.
    glDisable(GL_BLEND);
}
