/*
 * Builds six looks, one for each named picture, and registers the builder as a class operation;
 * list order is the order of the names below.
 */
#include "effects/color/ColorMapEffectXproYellowGroup.h"

VANTOR_REGISTER_CLASS(ColorMapEffectXproYellowGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectXproYellowGroup::mapEffectList(); }));

EffectList ColorMapEffectXproYellowGroup::mapEffectList() {
    return looks({
        "map-oldphoto.png",
        "map-jwcross1.png",
        "map-jwcross2.png",
        "map-xpro2.PNG",
        "map-velmora2.png",
        "map-jwcrossc41.png",
    });
}
