#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks and generated ones.
class ColorMapEffectExtraExtra1Group : public ColorMapLookGroup<ColorMapEffectExtraExtra1Group> {
public:
    static EffectList mapEffectList();
};
