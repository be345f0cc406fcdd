#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A large banknote's engraved portrait; face or mouth.
class HundredDollarBillEffect : public PictureEffect {
public:
    explicit HundredDollarBillEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
