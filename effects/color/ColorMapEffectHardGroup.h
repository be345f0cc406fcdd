/*
 * Declares a group class whose looks are its own instances.
 */
#pragma once

#include "effects/color/ColorMapLookGroup.h"

// Hard, extreme looks.
class ColorMapEffectHardGroup : public ColorMapLookGroup<ColorMapEffectHardGroup> {
public:
    static EffectList mapEffectList();
};
