#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A copper statue holding up a torch; face or mouth.
class LibertyEffect : public PictureEffect {
public:
    explicit LibertyEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
