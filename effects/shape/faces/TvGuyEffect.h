#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A presenter inside a television set; face and mouth move together.
class TvGuyEffect : public PictureEffect {
public:
    explicit TvGuyEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
