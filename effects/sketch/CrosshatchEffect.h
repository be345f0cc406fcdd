#pragma once

#include "effects/sketch/DitherEffect.h"

// Dithering through a hatch screen: darker tones add hatch directions.
class CrosshatchEffect : public DitherEffect {
public:
    static EffectList multiEffectList();
};
