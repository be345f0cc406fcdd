#pragma once

#include "effects/shape/objects/Rotating3DEffect.h"

// The picture as a flag waving in the wind from a pole on its left; it never turns, so touches
// change nothing.
class WavingFlagEffect : public Rotating3DEffect {
public:
    struct Vertex {
        float x, y, z;
    };

    void rotateX(float, float) override {}
    // Moves a flat vertex of the flag: fx is how far out from the pole it is (0 at the pole),
    // fy how far it sags.
    void doFlag(Vertex& vertex, float fx, float fy) const;
    void draw() override;
    bool needInterFrames() override { return true; }
    bool canSelectEmbeddedEffects() override { return true; }

    // 20 rows and columns full screen, 8 in a menu cell.
    int gridSize() const { return fullScreen() ? 20 : 8; }
    float sintt1() const { return sintt1_; }
    float sintt2() const { return sintt2_; }

private:
    float sintt1_ = 0;
    float sintt2_ = 0;
};
