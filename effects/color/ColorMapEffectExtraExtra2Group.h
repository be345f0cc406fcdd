#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks and generated ones.
class ColorMapEffectExtraExtra2Group : public ColorMapLookGroup<ColorMapEffectExtraExtra2Group> {
public:
    static EffectList mapEffectList();
};
