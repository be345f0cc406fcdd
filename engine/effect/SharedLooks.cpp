/*
 * Reaches two colour looks through the class registry by class and operation name, so callers link
 * to neither effect; each lookup tests for a missing entry and then for an empty function.
 */
#include "engine/effect/SharedLooks.h"

#include "engine/effect/Effect.h"
#include "platform/foundation/ClassRegistry.h"

std::shared_ptr<Effect> sharedBlackAndWhiteEffect() {
    // A null result means the look is not registered, so callers must test it before drawing.
    const auto* make = platform::ClassRegistry::shared().classOperation<BlackAndWhiteEffectOperation>(
        "SwapColorsEffect", blackAndWhiteEffectOperationName);
    return make && *make ? (*make)() : nullptr;
}

std::optional<LookColorMatrix> colorPairMatrix(const LookColor& black, const LookColor& white) {
    const auto* load = platform::ClassRegistry::shared().classOperation<ColorPairMatrixOperation>(
        "SingleColorEffect", loadColorForMatrixOperationName);
    if (!load || !*load) return std::nullopt;
    return (*load)(black, white);
}
