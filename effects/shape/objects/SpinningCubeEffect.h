#pragma once

#include "effects/shape/objects/PictureFacesEffect.h"

// A cube of side 1.5 whose six faces show six pictures, each through a face effect chosen at its
// first draw and on every double tap. Each face shows its picture mirrored across its diagonal.
class SpinningCubeEffect : public PictureFacesEffect {
public:
    static constexpr float halfSide = 0.75f;

    void setup() override;
    void draw() override;

    // The turn that brings face i + 1 to where face i was drawn (after face i).
    static Mat4 nextFace(const Mat4& m, int i);


private:
};
