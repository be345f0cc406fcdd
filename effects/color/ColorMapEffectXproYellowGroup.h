/*
 * Declares a look class whose base creates instances of it by file.
 */
#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Yellowish cross-processed looks.
class ColorMapEffectXproYellowGroup : public ColorMapLookGroup<ColorMapEffectXproYellowGroup> {
public:
    static EffectList mapEffectList();
};
