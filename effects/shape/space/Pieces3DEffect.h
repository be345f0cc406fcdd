#pragma once

#include "engine/effect/StandardEffect.h"

// An 8 x 8 grid of the picture's tiles bobbing in depth. Not in the effect list.
class Pieces3DEffect : public StandardEffect {
public:
    void loadMvpMatrix() override;
    void draw() override;
};
