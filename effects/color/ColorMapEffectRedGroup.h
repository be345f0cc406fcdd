/*
 * Declares a look type with a static list of instances.
 */
#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Warm, reddish looks.
class ColorMapEffectRedGroup : public ColorMapLookGroup<ColorMapEffectRedGroup> {
public:
    static EffectList mapEffectList();
};
