#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A mug shot; face and mouth move together.
class ConvictEffect : public PictureEffect {
public:
    explicit ConvictEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
