/*
 * Publishes five file looks through the class registration: the lambda drops its string argument
 * and calls mapEffectList, which builds new look objects on each call.
 */
#include "effects/color/ColorMapEffectWashedOutGroup.h"

VANTOR_REGISTER_CLASS(ColorMapEffectWashedOutGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectWashedOutGroup::mapEffectList(); }));

EffectList ColorMapEffectWashedOutGroup::mapEffectList() {
    return looks({
        "map-invertedmary.png",
        "map-invertedmaryblue.png",
        "map-missingmile.png",
        "map-sutrops.png",
        "map-8412.png",
    });
}
