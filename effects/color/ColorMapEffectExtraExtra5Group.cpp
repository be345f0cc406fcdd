/*
 * Ties a list of eight colour map looks to the class registry, where the list operation forwards
 * to the static method and drops its string argument.
 */
#include "effects/color/ColorMapEffectExtraExtra5Group.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra5Group, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraExtra5Group::mapEffectList(); }));

EffectList ColorMapEffectExtraExtra5Group::mapEffectList() {
    // Number 106 is not among the files, which otherwise run from 101 to 109.
    return looks({
        "map_0101.png",
        "map_0108.png",
        "map_0103.png",
        "map_0102.png",
        "map_0107.png",
        "map_0105.png",
        "map_0104.png",
        "map_0109.png",
    }, -3);
}
