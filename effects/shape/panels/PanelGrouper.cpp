/*
 * Collects the panels of one pass and hands them out again by shared effect and picture. addPanel
 * settles what each panel really uses and marks it pending; nextGroup finds the first pending
 * panel, and nextPanel gives out those that match it, clearing the mark. getTextureCoords then
 * binds the current group's picture and may point the group's effect at another texture unit. That
 * change is undone when the next group is sought or the grouper is destroyed.
 */
#include "effects/shape/panels/PanelGrouper.h"

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/PictureStoreInterface.h"
#include "engine/effect/StandardEffect.h"

// The owner is held by reference and must outlive the grouper. A negative count makes an empty
// one.
PanelGrouper::PanelGrouper(int count, StandardEffect& owner) : panels_(static_cast<std::size_t>(std::max(count, 0))), mainEffect_(owner) {
    auto store = PictureStoreInterface::userPictures();
    const int stored = store ? store->count() : 0;
    const bool camera = (store && store->alwaysUseCamera()) || owner.useCameraForPictureCount(stored);
    // The live picture takes one place in the cycle: four stored pictures with the camera make
    // five.
    textureCount_ = stored + (camera ? 1 : 0);
}

// Covers a pass that stops before nextGroup has returned false.
PanelGrouper::~PanelGrouper() { restoreGroupEffect(); }

void PanelGrouper::addPanel(int panel, std::shared_ptr<StandardEffect> effect, int textureIndex) {
    if (!validPanel(panel)) return;
    PGPanel& entry = panels_[static_cast<std::size_t>(panel)];
    const auto& mods = mainEffect_.effectMods();
    if (mods && mods->secondEffect()) {
        // Every panel shows the live picture, which is then the second effect's output.
        effect.reset();
        textureIndex = -1;
    } else if (textureIndex < 0) {
        textureIndex = -1;
    } else if (textureCount_ > 0) {
        // With 5 pictures, index 12 becomes 2, so callers may pass large random indices.
        textureIndex %= textureCount_;
        // Limits embedded effects to panels whose number is a multiple of the picture count: with
        // 20 panels and 5 pictures these are 0, 5, 10 and 15.
        if (panel % textureCount_ != 0) effect.reset();
    } else if (panel != 0) {
        // Nothing to cycle through: indices stay, and only the first panel keeps its effect.
        effect.reset();
    }
    // Outside full screen the panels use the owner's program alone.
    if (!mainEffect_.fullScreen()) effect.reset();
    entry.effect = std::move(effect);
    entry.textureIndex = textureIndex;
    entry.pending = true;
}

bool PanelGrouper::nextGroup(int& group) {
    // Must come before the current effect is replaced, or the saved unit would go to the wrong
    // effect.
    restoreGroupEffect();
    // Earlier panels need no second look if the caller has drained each group. When nothing is
    // left, the caller's index stays unchanged.
    for (int i = std::max(group + 1, 0); i < count(); ++i) {
        const PGPanel& entry = panels_[static_cast<std::size_t>(i)];
        if (!entry.pending) continue;
        group = currentGroup_ = i;
        currentGroupEffect_ = entry.effect;
        return true;
    }
    currentGroupEffect_.reset();
    return false;
}

bool PanelGrouper::nextPanel(int& panel) {
    if (!validPanel(currentGroup_)) return false;
    const PGPanel& first = panels_[static_cast<std::size_t>(currentGroup_)];
    // The search can start at the panel just returned, because its cleared mark keeps it from
    // coming out twice.
    for (int i = std::max(panel, 0); i < count(); ++i) {
        PGPanel& entry = panels_[static_cast<std::size_t>(i)];
        // Effects are compared by identity, so two separate effects of the same class form two
        // groups.
        if (!entry.pending || entry.effect != first.effect || entry.textureIndex != first.textureIndex) continue;
        entry.pending = false;
        panel = i;
        return true;
    }
    return false;
}

void PanelGrouper::useTextureUnit(int unit) {
    if (!currentGroupEffect_ || unit < 0) return;
    // Only the first change saves the unit; a second call within the group would otherwise save
    // the temporary one.
    if (!unitChanged_) savedUnit_ = currentGroupEffect_->sourceTextureUnit();
    unitChanged_ = true;
    currentGroupEffect_->setSourceTextureUnit(static_cast<unsigned>(unit));
}

void PanelGrouper::restoreGroupEffect() {
    if (unitChanged_ && currentGroupEffect_) currentGroupEffect_->setSourceTextureUnit(savedUnit_);
    unitChanged_ = false;
}

void PanelGrouper::getTextureCoords(float tcoords[8], float aspectRatio) {
    const int index = textureIndexForGroup(currentGroup_);
    if (index < 0) {
        // The live picture leaves the group's effect on its own texture unit.
        mainEffect_.getTextureCoords(tcoords, aspectRatio, -1);
        return;
    }
    useTextureUnit(mainEffect_.selectTextureForShader(mainEffect_.shader().get(), index, tcoords, aspectRatio));
}

void PanelGrouper::getTextureCoords(float tcoords[8], float info[3]) {
    const int index = textureIndexForGroup(currentGroup_);
    if (index < 0) {
        EffectEnvironment::current()->getTextureInfo(info, mainEffect_.size());
        // The quad follows the picture's height over width, or a square while the width is still
        // zero.
        mainEffect_.getTextureCoords(tcoords, info[0] > 0 ? info[1] / info[0] : 1, -1);
        return;
    }
    useTextureUnit(mainEffect_.selectTextureForShader(mainEffect_.shader().get(), index, tcoords, 0, 2, info));
}

void PanelGrouper::getTextureCoords(float tcoords[8]) {
    const platform::Size size = mainEffect_.size();
    getTextureCoords(tcoords, size.width > 0 ? size.height / size.width : 1.0f);
}

std::shared_ptr<StandardEffect> PanelGrouper::effectForGroup(int panel) const {
    // A number out of range gives no effect, as the lookup below gives -1, the live picture.
    return validPanel(panel) ? panels_[static_cast<std::size_t>(panel)].effect : nullptr;
}

int PanelGrouper::textureIndexForGroup(int panel) const {
    return validPanel(panel) ? panels_[static_cast<std::size_t>(panel)].textureIndex : -1;
}
