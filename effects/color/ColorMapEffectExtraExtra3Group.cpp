/*
 * Registers nine colour map looks, numbered 92 to 100, as a ColorMapEffect group whose list is
 * made anew for each request.
 */
#include "effects/color/ColorMapEffectExtraExtra3Group.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra3Group, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraExtra3Group::mapEffectList(); }));

EffectList ColorMapEffectExtraExtra3Group::mapEffectList() {
    // The second argument differs between the groups: -2 here, -1 in
    // ColorMapEffectExtraExtra1Group.
    return looks({
        "map_0100.png",
        "map_0092.png",
        "map_0097.png",
        "map_0096.png",
        "map_0099.png",
        "map_0095.png",
        "map_0093.png",
        "map_0094.png",
        "map_0098.png",
    }, -2);
}
