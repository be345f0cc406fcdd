#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Numbered looks and generated ones.
class ColorMapEffectExtraExtra8Group : public ColorMapLookGroup<ColorMapEffectExtraExtra8Group> {
public:
    static EffectList mapEffectList();
};
