#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A painted portrait of a woman; face or mouth.
class NolvessaEffect : public PictureEffect {
public:
    explicit NolvessaEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
