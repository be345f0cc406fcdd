#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A stone sphinx in the desert; face or mouth.
class SphinxEffect : public PictureEffect {
public:
    explicit SphinxEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
