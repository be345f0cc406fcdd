#pragma once

#include <string>
#include <vector>

#include "effects/shape/objects/PictureFaces.h"
#include "effects/shape/objects/Rotating3DEffect.h"
#include "engine/effect/MultiEffectChild.h"

// Six square pictures on a turning hexagonal carousel whose faces breathe in and out (type 0),
// or a helix of 96 panels rising slowly and seamlessly (type 1). Each face shows its picture
// through its own face effect.
class CarouselEffect : public Rotating3DEffect, public MultiEffectChild {
public:
    static constexpr int helixCopies = 16;

    CarouselEffect() = default;
    explicit CarouselEffect(int type) : type_(type) {}
    static EffectList multiEffectList(const std::string& receiver);

    void setup() override;
    void pickEffects() { faces_.pickEffects(t()); }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    bool needInterFrames() override { return true; }
    bool useCameraForPictureCount(int storedCount) override { return storedCount < PictureFaces::count; }

    // Face i's vertices in model space for the carousel at time t (3 floats each): 6, or 96 for
    // the helix.
    static std::vector<float> faceVertices(int type, int face, float t);

    int type() const { return type_; }
    PictureFaces& faces() { return faces_; }

private:
    PictureFaces faces_;
    int type_ = 0;
};
