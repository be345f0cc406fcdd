#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A flexing strongman; face and mouth move together.
class MuscleManEffect : public PictureEffect {
public:
    explicit MuscleManEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
