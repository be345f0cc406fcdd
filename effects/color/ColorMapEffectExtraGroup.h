/*
 * Declares a look class that can also list its looks.
 */
#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Vintage looks.
class ColorMapEffectExtraGroup : public ColorMapLookGroup<ColorMapEffectExtraGroup> {
public:
    static EffectList mapEffectList();
};
