#pragma once

#include <string>
#include <vector>

#include "effects/shape/objects/PictureFacesEffect.h"
#include "engine/effect/MultiEffectChild.h"

// Six square pictures on a turning hexagonal carousel whose faces breathe in and out (type 0),
// or a helix of 96 panels rising slowly and seamlessly (type 1). Each face shows its picture
// through its own face effect.
class CarouselEffect : public PictureFacesEffect, public MultiEffectChild {
public:
    static constexpr int helixCopies = 16;

    CarouselEffect() = default;
    explicit CarouselEffect(int type) : type_(type) {}
    static EffectList multiEffectList(const std::string& receiver);

    void setup() override;
    void draw() override;

    // Face i's vertices in model space for the carousel at time t (3 floats each): 6, or 96 for
    // the helix.
    static std::vector<float> faceVertices(int type, int face, float t);

    int type() const { return type_; }

private:
    int type_ = 0;
};
