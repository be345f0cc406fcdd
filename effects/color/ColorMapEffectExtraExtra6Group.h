#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks, then generated false-colour maps.
class ColorMapEffectExtraExtra6Group : public ColorMapLookGroup<ColorMapEffectExtraExtra6Group> {
public:
    static EffectList multiEffectList();
};
