#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks and generated ones.
class ColorMapEffectExtraExtra3Group : public ColorMapLookGroup<ColorMapEffectExtraExtra3Group> {
public:
    static EffectList mapEffectList();
};
