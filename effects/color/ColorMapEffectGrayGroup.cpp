/*
 * Lists nine toned looks of this class, then eighteen ColorMapGrayEffect looks made from numbered
 * file names, and offers the list as a registered class operation.
 */
#include "effects/color/ColorMapEffectGrayGroup.h"

#include <cstdio>

#include "effects/color/ColorMapGrayEffect.h"

VANTOR_REGISTER_CLASS(ColorMapEffectGrayGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectGrayGroup::mapEffectList(); }));

EffectList ColorMapEffectGrayGroup::mapEffectList() {
    EffectList list = looks({
        "map-sepia.png",
        "map-inkwell.gif",
        "map-lithprint.png",
        "map-dimjade.png",
        "map-cyanotype.png",
        "map-gotham.gif",
        "map-8410.png",
        "map-8415.png",
        "map-8414.gif",
    });
    // The grey-level maps, in ascending order.
    for (int number = 8182; number <= 8199; ++number) {
        // A name made here, such as map_gray_8182.png, takes 17 characters and a terminator, so it
        // fits in 32.
        char file[32];
        std::snprintf(file, sizeof file, "map_gray_%d.png", number);
        list.push_back(ColorMapGrayEffect::withArg(file));
    }
    return list;
}
