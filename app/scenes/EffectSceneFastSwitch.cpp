// The fast-switch strip: while a video records, a strip of favourites and effects to change to.
// It is drawn after each recorded frame reached the screen, so it never shows in the movie.
#include "app/scenes/EffectScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/DirectionsLabel.h"
#include "app/scenes/FastSwitchItem.h"
#include "app/scenes/PreviewMenu.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/PreviewItem.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/ViewGLLock.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Starting a recording fills two lists in step: the entries, favourites first and then the
// permitted effects, and one strip item per entry whose index is the entry's position. Drawing and
// selecting both go from that index back to the entry. Stopping hides the strip and leaves both
// lists in place until the next start refills them. Selecting takes the sticker views away, loads
// the entry with loadEffect and ends with transitionDone.
constexpr const char* fastSwitchKey = "videoFastSwitch";

} // namespace

void EffectScene::recordingWillStart() {
    auto glView = view();
    {
        // The render queue draws the strip under this same lock, so no frame can pair new items
        // with old entries.
        ViewGLLock lock(glView.get());
        if (platform::UserDefaults::standard().boolForKey(fastSwitchKey) && fastSwitchMenu_) {
            fastSwitchItems_.clear();
            for (const auto& favorite : Favorite::favorites()) {
                auto entry = std::make_shared<FastSwitchItem>();
                entry->setFavorite(favorite);
                fastSwitchItems_.push_back(entry);
            }
            for (const auto& effect : Effect::effects()) {
                // A skipped effect shifts those after it, so an item's index is valid in
                // fastSwitchItems_ and not in Effect::effects(). With two favourites and effects
                // A, B (flagged) and C, item 3 is C, although C is effect 2.
                if (!effect || (effect->flags() & notFastSwitchedFlag)) continue;
                auto entry = std::make_shared<FastSwitchItem>();
                entry->setEffect(effect);
                fastSwitchItems_.push_back(entry);
            }
            std::vector<std::shared_ptr<PreviewItem>> items;
            for (std::size_t i = 0; i < fastSwitchItems_.size(); ++i)
                items.push_back(std::make_shared<PreviewItem>(std::int32_t(i)));
            fastSwitchMenu_->setItems(std::move(items));
            fastSwitchMenu_->setDelegate(std::static_pointer_cast<PreviewMenuDelegate>(self_.lock()));
            if (glView)
                fastSwitchMenu_->positionUIInRect(
                    platform::Rect::make(0, 0, glView->bounds().width(), glView->bounds().height()), false);
            fastSwitchMenu_->setUIHidden(false);
        }
    }
    MainViewControllerInterface::logUIAction("recordingWillStart");
}

void EffectScene::recordingDidStop() {
    ViewGLLock lock(view().get());
    if (fastSwitchMenu_) fastSwitchMenu_->setUIHidden(true);
}

void EffectScene::drawFastSwitchItem(PreviewItem& item, platform::Size size) {
    const int index = item.index();
    if (index < 0 || index >= int(fastSwitchItems_.size())) return;
    const auto& entry = fastSwitchItems_[std::size_t(index)];
    std::shared_ptr<Effect> effect;
    std::shared_ptr<EffectMods> mods;
    if (const auto& favorite = entry->favorite()) {
        // What is already showing stays blank in the strip. A plain effect counts as showing only
        // while no favourite is loaded; under a favourite, its plain form is still a real choice.
        if (favorite == favorite_ || !favorite->effect()) return;
        effect = favorite->effect()->effectForFavorite(*favorite);
        mods = favorite->mods();
    } else {
        effect = entry->effect();
        if (!effect || (!favorite_ && effect == effect_)) return;
    }
    if (!effect) return;
    if (!mods) {
        // Without adjustments of its own, an entry draws with one neutral set made on first use,
        // so the scene's current adjustments don't colour the preview.
        if (!neutralMods_) neutralMods_ = std::make_shared<EffectMods>();
        mods = neutralMods_;
    }
    setupLikeAnEffect(*effect, size, false);
    effect->setEffectMods(mods);
    effect->processWithEmbed(false, false, false, true);
    effect->drawLabel();
}

// The new effect comes in at once; the views of the stickers placed so far go before the
// adjustments that list them are reset or replaced.
void EffectScene::selectFastSwitchItem(PreviewItem& item) {
    const int index = item.index();
    if (index < 0 || index >= int(fastSwitchItems_.size())) return;
    // Held by value, so the entry lives on even if fastSwitchItems_ changes during loading.
    const auto entry = fastSwitchItems_[std::size_t(index)];
    removeStickerViews();
    if (const auto& favorite = entry->favorite()) {
        loadEffect(favorite->effect(), menu(), favorite);
    } else {
        if (effectMods_) {
            // The reset empties state that the sticker lock guards. The lock is released before
            // loadEffect runs.
            std::lock_guard lock(effectMods_->stickersLock());
            effectMods_->reset();
        }
        loadEffect(entry->effect(), menu(), nullptr);
    }
    if (multiMenu_) multiMenu_->setUIHidden(true);
    // This goes through the setter because embeddedMenuHidden_ must follow: a stale false there
    // would keep the next opening from refilling the strip.
    setEmbeddedMenuHidden(true);
    if (directionsLabel_) directionsLabel_->setUIHidden(true);
    transitionDone();
}
