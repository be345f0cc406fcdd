#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks and generated ones.
class ColorMapEffectExtraExtra5Group : public ColorMapLookGroup<ColorMapEffectExtraExtra5Group> {
public:
    static EffectList mapEffectList();
};
