#pragma once

#include "effects/shape/objects/Rotating3DEffect.h"

// A cube whose faces show the picture as a grey relief. Made by name only; never in the menu.
class SpinningPennyEffect : public Rotating3DEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
};
