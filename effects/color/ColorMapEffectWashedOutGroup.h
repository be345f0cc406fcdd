/*
 * Declares one look class and the builder of its list.
 */
#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Washed-out, faded looks.
class ColorMapEffectWashedOutGroup : public ColorMapLookGroup<ColorMapEffectWashedOutGroup> {
public:
    static EffectList mapEffectList();
};
