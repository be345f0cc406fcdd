#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A baby in a cot; face or mouth.
class BabyEffect : public PictureEffect {
public:
    explicit BabyEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
