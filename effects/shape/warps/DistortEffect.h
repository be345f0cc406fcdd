#pragma once

#include "effects/shape/warps/DeformEffect.h"

// The rubber sheet drawn as textured threads along y instead of a surface: the same sheet,
// touches and demonstration as DeformEffect. Built but not among the listed effects.
class DistortEffect : public DeformEffect {
protected:
    void drawSheet() override;
};
