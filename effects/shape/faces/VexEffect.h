#pragma once

#include "effects/shape/faces/PictureEffect.h"

// A poster face in two tones: red where the live picture is brighter than its mean, else black.
class VexEffect : public PictureEffect {
public:
    void createShader() override;
    void setup() override;

protected:
    void loadHoleColor(Shader& shader) override;
};
