#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks and generated ones.
class ColorMapEffectExtraExtra7Group : public ColorMapLookGroup<ColorMapEffectExtraExtra7Group> {
public:
    static EffectList mapEffectList();
};
