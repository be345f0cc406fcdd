#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A factory worker's poster; face and mouth move together.
class RosieEffect : public PictureEffect {
public:
    explicit RosieEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
