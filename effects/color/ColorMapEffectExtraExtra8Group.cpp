/*
 * Makes eight colour map looks, numbered 145 to 152 without a gap, available through the class's
 * registered list operation.
 */
#include "effects/color/ColorMapEffectExtraExtra8Group.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra8Group, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraExtra8Group::mapEffectList(); }));

EffectList ColorMapEffectExtraExtra8Group::mapEffectList() {
    // The -6 belongs to this group alone among its siblings here.
    return looks({
        "map_0149.png",
        "map_0145.png",
        "map_0146.png",
        "map_0147.png",
        "map_0150.png",
        "map_0152.png",
        "map_0151.png",
        "map_0148.png",
    }, -6);
}
