/*
 * Registers a group of nine colour map looks under ColorMapEffect; the list is built each time the
 * registered operation is called, and the operation ignores its string argument.
 */
#include "effects/color/ColorMapEffectExtraExtra1Group.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra1Group, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectExtraExtra1Group::mapEffectList(); }));

EffectList ColorMapEffectExtraExtra1Group::mapEffectList() {
    // The files are not in numeric order: 87 comes first and 88 last.
    return looks({
        "map_0087.png",
        "map_0085.png",
        "map_0084.png",
        "map_0083.png",
        "map_0091.png",
        "map_0086.png",
        "map_0089.png",
        "map_0090.png",
        "map_0088.png",
    }, -1);
}
