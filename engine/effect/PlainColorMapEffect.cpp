/*
 * Keeps the most recently created identity colour map as the shared one and supplies its table.
 * Creation by name and by direct call both go through create(), so either replaces the shared
 * instance; a mutex guards that pointer, not the effect's own state.
 */
#include "engine/effect/PlainColorMapEffect.h"

#include <functional>
#include <mutex>

#include "engine/effect/ColorMapGenerator.h"

namespace {

std::mutex sharedLock;
std::shared_ptr<PlainColorMapEffect> sharedInstance;

} // namespace

// Made by name, too, the new instance becomes the shared one.
[[maybe_unused]] static const platform::ClassRegistrar plainColorMapEffectRegistrar =
    platform::ClassRegistrar("PlainColorMapEffect", "ColorMapEffect",
                             [] { return std::static_pointer_cast<platform::Object>(PlainColorMapEffect::create()); },
                             typeid(PlainColorMapEffect))
        .classOperation("notMultiEffect", std::function<bool()>(&PlainColorMapEffect::notMultiEffect));

std::shared_ptr<PlainColorMapEffect> PlainColorMapEffect::create() {
    auto effect = std::make_shared<PlainColorMapEffect>();
    std::lock_guard lock(sharedLock);
    // A replaced instance lives on for as long as somebody else still holds it.
    sharedInstance = effect;
    return effect;
}

// Null before the first create() and after a reset; it makes nothing itself.
std::shared_ptr<PlainColorMapEffect> PlainColorMapEffect::thePlainColorMapEffect() {
    std::lock_guard lock(sharedLock);
    return sharedInstance;
}

void PlainColorMapEffect::resetForTesting() {
    std::lock_guard lock(sharedLock);
    sharedInstance.reset();
}

void PlainColorMapEffect::setZoomsPicture(bool zooms) {
    zoomsPicture_ = zooms;
    // Turning zooming off also drops the zoom already reached, which would otherwise stay on the
    // picture.
    if (!zooms) resetPictureZoom();
}

void PlainColorMapEffect::generateData() {
    markStale();
    setMapData(identityColorMap());
}
