#pragma once

#include "effects/shape/faces/PictureEffect.h"

// Four heads carved in a mountain; one face or mouth, or all four.
class MountRushmoreEffect : public PictureEffect {
public:
    explicit MountRushmoreEffect(int type = 0) : PictureEffect(type) {}
    void setup() override;
};
