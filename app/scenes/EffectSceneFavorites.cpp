// The effect scene's favourite button and the colour choice for backgrounds and stickers.
#include "app/scenes/EffectScene.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/layers/Background.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "platform/foundation/Localization.h"

// The favourite button is a toggle in which removal comes first: the loaded favourite, then a list
// entry matching the effect, and only then is a new one made. The colour choice keeps state
// between calls: colorChoicesAvailable records whether the background is the target, and
// getColorForIndex and setColor follow that record, so it has to be asked first.
bool EffectScene::isFavorite() const {
    if (favorite_) return true;
    return effect_ && Favorite::findInFavoritesList(*effect_) != nullptr;
}

bool EffectScene::favoriteButtonPressed() {
    if (favorite_) {
        Favorite::removeFavorite(favorite_);
        // With favorite_ cleared, isFavorite falls back to searching the list for the effect.
        favorite_.reset();
        return false;
    }
    if (!effect_) return false;
    if (auto found = Favorite::findInFavoritesList(*effect_)) {
        Favorite::removeFavorite(found);
        return false;
    }
    // Tested before the new favourite is added, so the hint appears whenever the list was empty,
    // also after the user has removed them all.
    if (Favorite::favorites().empty()) {
        CameraAlertPresenter::Alert alert;
        alert.title = platform::localized("Favorited");
        alert.message = platform::localized("Your favorite effects can be found on the far left side of the effects menu.");
        alert.cancelButton = platform::localized("OK");
        CameraAlertPresenter::current()->showAlert(std::move(alert));
    }
    auto made = effect_->makeFavorite();
    if (!made) return false;
    Favorite::addFavorite(made);
    return true;
}

// The open strip decides the target: the background while the background strip shows, else the
// selected sticker's kind while the sticker strip shows.
int EffectScene::colorChoicesAvailable() {
    if (!backgroundMenuHidden_) {
        changingBackgroundColor_ = true;
        auto background = currentBackground();
        return background ? background->colorChangeCount() : 0;
    }
    if (!stickerMenuHidden_ && selectedSticker_) {
        changingBackgroundColor_ = false;
        auto kind = selectedSticker_->stickerClass();
        return kind ? kind->colorChangeCount() : 0;
    }
    // With no target the flag keeps its previous value, so a zero here means the two colour calls
    // have nothing current to act on.
    return 0;
}

platform::Color EffectScene::getColorForIndex(int index) const {
    if (changingBackgroundColor_) {
        auto background = currentBackground();
        // White stands in both for a missing background and for an index at which the background
        // has no colour.
        return background ? background->getColorForIndex(index).value_or(platform::Color::white()) : platform::Color::white();
    }
    return colorChangeSticker_ ? colorChangeSticker_->getColorForIndex(index) : platform::Color::white();
}

void EffectScene::setColor(platform::Color colour, int index) {
    if (changingBackgroundColor_) {
        if (auto background = currentBackground()) background->setColor(colour, index);
        return;
    }
    if (colorChangeSticker_) colorChangeSticker_->setColor(colour, index);
}
