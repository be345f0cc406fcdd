/*
 * Offers twelve colour map looks through an operation registered with the class, so a caller can
 * get the list by operation name without naming this type.
 */
#include "effects/color/ColorMapEffectExtraExtra2Group.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra2Group, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraExtra2Group::mapEffectList(); }));

EffectList ColorMapEffectExtraExtra2Group::mapEffectList() {
    // The numbers have gaps: 118, 120 and 122 do not occur between 110 and 123.
    return looks({
        "map_0111.png",
        "map_0113.png",
        "map_0114.png",
        "map_0117.png",
        "map_0115.png",
        "map_0110.png",
        "map_0116.png",
        "map_0112.png",
        "map_0121.png",
        "map_0123.png",
        "map_0119.png",
        "map_0127.png",
    }, -4);
}
