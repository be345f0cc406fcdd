#pragma once

#include "effects/shape/objects/PictureFaces.h"
#include "effects/shape/objects/Rotating3DEffect.h"

// A cube of side 1.5 whose six faces show six pictures, each through a face effect chosen at its
// first draw and on every double tap. Each face shows its picture mirrored across its diagonal.
class SpinningCubeEffect : public Rotating3DEffect {
public:
    static constexpr float halfSide = 0.75f;

    void setup() override;
    void pickEffects() { faces_.pickEffects(t()); }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    bool needInterFrames() override { return true; }
    bool useCameraForPictureCount(int storedCount) override { return storedCount < PictureFaces::count; }

    // The turn that brings face i + 1 to where face i was drawn (after face i).
    static Mat4 nextFace(const Mat4& m, int i);

    PictureFaces& faces() { return faces_; }

private:
    PictureFaces faces_;
};
