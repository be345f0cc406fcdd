#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A farming couple before their house; either face or mouth, or both.
class AmericanGothicEffect : public PictureEffect {
public:
    explicit AmericanGothicEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
