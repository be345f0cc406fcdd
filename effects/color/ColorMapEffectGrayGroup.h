#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Monochrome and toned looks, then the grey-level maps.
class ColorMapEffectGrayGroup : public ColorMapLookGroup<ColorMapEffectGrayGroup> {
public:
    static EffectList mapEffectList();
};
