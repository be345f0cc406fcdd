/*
 * Makes one look of this class for each of ten lookup pictures, in the order written, and
 * registers the list under the operation name that the group classes share.
 */
#include "effects/color/ColorMapEffectRedGroup.h"

VANTOR_REGISTER_CLASS(ColorMapEffectRedGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectRedGroup::mapEffectList(); }));

EffectList ColorMapEffectRedGroup::mapEffectList() {
    return looks({
        "map-kelvin.PNG",
        "map-happy.png",
        "map-summer.png",
        "map-semired.png",
        "map-hefe.PNG",
        "map-lofi.PNG",
        "map-toasterps.png",
        "map-8411.png",
        "map-8407.png",
        "map-8416.png",
    });
}
