#pragma once

#include "effects/shape/warps/TunnelEffect.h"
#include "engine/effect/MultiEffectChild.h"

// The tunnel with flat walls: four variants of 4, 3, 5 and 6 sides.
class Tunnel2Effect : public TunnelEffect {
public:
    static EffectList multiEffectList();
};
