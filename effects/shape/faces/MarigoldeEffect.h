#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A painted lady in a garden; face or mouth.
class MarigoldeEffect : public PictureEffect {
public:
    explicit MarigoldeEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
