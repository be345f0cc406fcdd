/*
 * Declares a look class that inherits withFile and looks from its base.
 */
#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Bluish cross-processed looks.
class ColorMapEffectXproBlueGroup : public ColorMapLookGroup<ColorMapEffectXproBlueGroup> {
public:
    static EffectList mapEffectList();
};
