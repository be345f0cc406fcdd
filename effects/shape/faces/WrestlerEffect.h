#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A masked wrestler; face and mouth move together.
class WrestlerEffect : public PictureEffect {
public:
    explicit WrestlerEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
