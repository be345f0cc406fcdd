#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A recruiting poster's bearded man; face or mouth.
class UncleSamEffect : public PictureEffect {
public:
    explicit UncleSamEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
