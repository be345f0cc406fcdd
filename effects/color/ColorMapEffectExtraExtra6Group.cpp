/*
 * Registers a mixed list of image-based looks and seeded thermal effects, under the multi-effect
 * operation name where the sibling groups use the map-effect one.
 */
#include "effects/color/ColorMapEffectExtraExtra6Group.h"

#include "effects/color/ThermalEffect.h"
#include "effects/color/ThermalStops.h"
#include "engine/effect/MultiChooserEffect.h"

VANTOR_REGISTER_CLASS(ColorMapEffectExtraExtra6Group, ColorMapEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        return ColorMapEffectExtraExtra6Group::multiEffectList();
                    }));

EffectList ColorMapEffectExtraExtra6Group::multiEffectList() {
    // The chooser takes index 0, so the seven file looks sit at 1 to 7.
    EffectList list{std::make_shared<MultiChooserEffect>()};
    for (const char* file : {"map_0130.png", "map_0128.png", "map_0132.png", "map_0134.png", "map_0133.png",
                             "map_0131.png", "map_0129.png"})
        list.push_back(withFile(file));
    // Each seed adds one effect from index 8 on, so the list's length follows thermalLookSeeds().
    for (int seed : thermalLookSeeds()) list.push_back(ThermalEffect::withRandomColorsWithSeed(seed));
    return list;
}
