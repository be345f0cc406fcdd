/*
 * Ties ten picture files to looks of this class. The registered operation calls mapEffectList, and
 * each call builds a fresh list in file order, as looks() creates its objects anew.
 */
#include "effects/color/ColorMapEffectXproBlueGroup.h"

VANTOR_REGISTER_CLASS(ColorMapEffectXproBlueGroup, ColorMapEffect)
    .classOperation(mapEffectListOperationName,
                    MapEffectListOperation([](const std::string&) { return ColorMapEffectXproBlueGroup::mapEffectList(); }));

EffectList ColorMapEffectXproBlueGroup::mapEffectList() {
    return looks({
        "map-brannanps.png",
        "map-nashville.PNG",
        "map-walden.PNG",
        "map-valencia.PNG",
        "map-spring.png",
        "map-jwcross3.png",
        "map-jwcrossai.png",
        "map-jwcrosscmyk.png",
        "map-jwcurves.png",
        "map-jwgradient.png",
    });
}
