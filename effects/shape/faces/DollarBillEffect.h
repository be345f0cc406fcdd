#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A banknote's engraved portrait; face or mouth.
class DollarBillEffect : public PictureEffect {
public:
    explicit DollarBillEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
