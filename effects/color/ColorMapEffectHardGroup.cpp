/*
 * Offers three looks as a registered class operation; mapEffectList passes no seed key, so looks()
 * adds nothing beyond the named files.
 */
#include "effects/color/ColorMapEffectHardGroup.h"

VANTOR_REGISTER_CLASS(ColorMapEffectHardGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectHardGroup::mapEffectList(); }));

EffectList ColorMapEffectHardGroup::mapEffectList() {
    return looks({
        "map-infection.png",
        "map-hardlove.png",
        "map-fallen.png",
    });
}
