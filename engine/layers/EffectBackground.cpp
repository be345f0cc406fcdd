/*
 * Draws another effect in place of a background, looking it up by class name on each draw until it
 * is found and then keeping it.
 */
#include "engine/layers/EffectBackground.h"

#include "engine/effect/LentEffectSizes.h"

VANTOR_REGISTER_CLASS(EffectBackground, Background);

void EffectBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    effectClassName_ = arg;
}

void EffectBackground::setEffectMods(std::shared_ptr<EffectMods> mods) {
    if (effect_) effect_->setEffectMods(std::move(mods));
}

void EffectBackground::draw() {
    if (!effect_) effect_ = Effect::effectByClassName(effectClassName_);
    if (!effect_) return;
    // A thumbnail must never change the sizes of the effect on screen.
    LentEffectSizes lent(*effect_);
    // The sizes are overwritten only after the guard above exists, so that it can give the old
    // ones back.
    effect_->copySizeFrom(*this);
    effect_->draw();
}
