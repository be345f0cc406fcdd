// Lets the adjustments find the blur stage's shared effects without depending on their classes.

#include "engine/effect/CircleBlurEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/LineBlurEffect.h"

namespace {

std::shared_ptr<Effect> blurEffectForType(int type) {
    if (type == 1) return LineBlurEffect::theBlurEffect();
    if (type == 2) return CircleBlurEffect::theBlurEffect();
    return nullptr;
}

void restartBlurGuide(Effect& effect) {
    if (auto* blur = dynamic_cast<GaussianBlurEffect*>(&effect)) blur->setTouchTime();
}

const bool hooksInstalled = [] {
    EffectMods::hooks().blurEffectForType = &blurEffectForType;
    EffectMods::hooks().restartBlurGuide = &restartBlurGuide;
    return true;
}();

} // namespace
