#include "StripThumbnailBackground.h"

void StripThumbnailBackground::setEffectMods(std::shared_ptr<EffectMods> mods) {
    Background::setEffectMods(mods);
    shown_->setEffectMods(std::move(mods));
}

void StripThumbnailBackground::draw() {
    // Set up as the strip sets up an item: the item's size, not full screen.
    shown_->setBackgroundMenu(true);
    shown_->setSize(size());
    shown_->setStableSize(size());
    shown_->setFullSize(size());
    shown_->setScaleFactor(scaleFactor());
    shown_->setStableScaleFactor(stableScaleFactor());
    shown_->setFullScreen(false);
    shown_->draw();
}
