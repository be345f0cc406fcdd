#pragma once

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// Two pinch discs mirrored about the vertical middle line that drift toward the eyes of the
// first face the source reports; a tap places them. Not offered in the effect list; made by name.
class DoublePinchEffect : public PlainEffect {
public:
    DoublePinchEffect() = default;
    DoublePinchEffect(int type, float pinch, float radius) : pinch_(pinch), radius_(radius), type_(type) {}
    static EffectList multiEffectList();
    // Where the grid vertex at `vertex` shows the picture: about the second disc's centre inside
    // it, else about the first's inside that, else itself.
    platform::Point shownPoint(platform::Point vertex) const;

    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;

    float pinch() const { return pinch_; }
    float radius() const { return radius_; }
    int type() const { return type_; }
    platform::Point center1() const { return center1_; }
    platform::Point center2() const { return center2_; }

private:
    void followEyes();

    float pinch_ = -2;
    float radius_ = 0.5f;
    int type_ = 0;
    platform::Point center1_;
    platform::Point center2_;
};
