#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A painted gentleman in a dark coat; face or mouth.
class PavelleEffect : public PictureEffect {
public:
    explicit PavelleEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
