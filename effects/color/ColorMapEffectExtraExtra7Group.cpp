/*
 * Supplies eight colour map looks through the registered list operation, building a new list on
 * each call.
 */
#include "effects/color/ColorMapEffectExtraExtra7Group.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra7Group, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraExtra7Group::mapEffectList(); }));

EffectList ColorMapEffectExtraExtra7Group::mapEffectList() {
    // Starts at 136 though 135 is the lowest number; 142 and 143 are not used.
    return looks({
        "map_0136.png",
        "map_0140.png",
        "map_0144.png",
        "map_0141.png",
        "map_0137.png",
        "map_0135.png",
        "map_0139.png",
        "map_0138.png",
    }, -5);
}
