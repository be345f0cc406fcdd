/*
 * Copies an effect's drawing sizes and extents on construction and writes them back in the
 * destructor, so leaving the borrowing scope early still restores them. The effect is held by
 * reference and must outlive the scope.
 */
#include "engine/effect/LentEffectSizes.h"

#include "engine/effect/StandardEffect.h"

LentEffectSizes::LentEffectSizes(Effect& effect)
    : effect_(effect), size_(effect.size()), fullSize_(effect.fullSize()), stableSize_(effect.stableSize()),
      scaleFactor_(effect.scaleFactor()), stableScaleFactor_(effect.stableScaleFactor()),
      fullScreen_(effect.fullScreen()), scene_(effect.scene()), standard_(dynamic_cast<StandardEffect*>(&effect)) {
    // Other kinds of effect have no extents to keep.
    if (standard_) {
        maxX_ = standard_->maxX();
        maxY_ = standard_->maxY();
    }
}

LentEffectSizes::~LentEffectSizes() {
    effect_.setSize(size_);
    effect_.setFullSize(fullSize_);
    effect_.setStableSize(stableSize_);
    effect_.setScaleFactor(scaleFactor_);
    effect_.setStableScaleFactor(stableScaleFactor_);
    effect_.setFullScreen(fullScreen_);
    effect_.setScene(scene_);
    if (standard_) standard_->setExtents(maxX_, maxY_);
}
