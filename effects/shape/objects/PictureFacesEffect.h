#pragma once

#include "effects/shape/objects/PictureFaces.h"
#include "effects/shape/objects/Rotating3DEffect.h"

// An object whose six faces show six pictures through their face effects (the carousel and the
// cube): a double tap chooses new face effects, and the live picture is one of the six only while
// fewer than six pictures are stored.
class PictureFacesEffect : public Rotating3DEffect {
public:
    void pickEffects() { faces_.pickEffects(t()); }
    void tapAtPoint(platform::Point point) override;
    bool needInterFrames() override { return true; }
    bool useCameraForPictureCount(int storedCount) override { return storedCount < PictureFaces::count; }

    PictureFaces& faces() { return faces_; }

private:
    PictureFaces faces_;
};
