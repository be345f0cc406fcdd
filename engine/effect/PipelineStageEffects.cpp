/*
 * Hands the layered pipeline its shared stage effects: an existing instance is reused, otherwise
 * one is made and prepared on the spot. The vignette differs in that it is kept here, behind its
 * own lock.
 */
#include "engine/effect/PipelineStageEffects.h"

#include <mutex>

#include "engine/effect/CircleBlurEffect.h"
#include "engine/effect/LineBlurEffect.h"
#include "engine/effect/PlainColorMapEffect.h"
#include "engine/layers/VignetteFrame.h"

namespace {

template <class E>
std::shared_ptr<E> prepared(std::shared_ptr<E> effect) {
    effect->createShader();
    effect->setup();
    return effect;
}

} // namespace

std::shared_ptr<PlainColorMapEffect> colourStageEffect() {
    if (auto shared = PlainColorMapEffect::thePlainColorMapEffect()) return shared;
    // create() publishes the instance before its shader exists, so the GL lock held by the caller
    // is what keeps others from using it half prepared. The next call finds it above.
    return prepared(PlainColorMapEffect::create());
}

std::shared_ptr<GaussianBlurEffect> blurStageEffect(int blurType) {
    if (blurType == 1) {
        if (auto shared = LineBlurEffect::theBlurEffect()) return shared;
        return prepared(std::make_shared<LineBlurEffect>());
    }
    if (blurType == 2) {
        if (auto shared = CircleBlurEffect::theBlurEffect()) return shared;
        return prepared(std::make_shared<CircleBlurEffect>());
    }
    return nullptr;
}

std::shared_ptr<VignetteFrame> adjustmentsVignette() {
    static std::mutex lock;
    static std::shared_ptr<VignetteFrame> vignette;
    // Held through the preparation as well, so a second thread waits for the finished vignette.
    std::lock_guard guard(lock);
    if (!vignette) {
        vignette = std::make_shared<VignetteFrame>();
        vignette->createShader();
        vignette->setupWithArg("2");
    }
    return vignette;
}
