/*
 * Registers the class with an operation that returns its five file looks in the order written,
 * ignoring the string it is passed.
 */
#include "effects/color/ColorMapEffectExtraGroup.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraGroup::mapEffectList(); }));

EffectList ColorMapEffectExtraGroup::mapEffectList() {
    return looks({
        "map-earlybird.PNG",
        "map-1977.PNG",
        "map-palebright.png",
        "map-jwcrosse6.png",
        "map-8406.png",
    });
}
