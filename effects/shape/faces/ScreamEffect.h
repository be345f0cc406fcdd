#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A screaming figure on a bridge; face or mouth.
class ScreamEffect : public PictureEffect {
public:
    explicit ScreamEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
