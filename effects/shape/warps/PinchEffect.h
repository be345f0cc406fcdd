#pragma once

#include <string>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// A disc of the picture squeezed toward its centre (a positive `pinch`: the disc shows a wider
// area) or bulged out of it (negative), seamless at the rim: a grid vertex at distance d < R from
// the centre shows the point c + f (P - c) with f = sin(π/2 d / R)^-pinch. Type 1 animates the
// pinch. A tap places the disc, a pinch sizes it.
class PinchEffect : public PlainEffect {
public:
    PinchEffect() = default;
    // The radius survives set-up: the animated variant's list radius wins over the default.
    PinchEffect(int type, float radius) : initialRadius_(radius), type_(type) {}
    // Type 0 and type 1 of the receiver's class (PinchEffect or VerticalPinchEffect).
    static EffectList multiEffectList(const std::string& receiver);
    // Where the grid vertex at `vertex` shows the picture for a disc at `centre`.
    static platform::Point pinchedPoint(platform::Point vertex, platform::Point centre, float radius, float pinch);

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    // The point the grid vertex at `vertex` shows, in effect units.
    virtual platform::Point shownPoint(platform::Point vertex) const;

    float pinch() const { return pinch_; }
    void setPinch(float pinch) { pinch_ = pinch; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    platform::Point center() const { return center_; }
    int type() const { return type_; }

private:
    float initialRadius_ = 1.3f;
    float pinch_ = 0;
    float radius_ = 0;
    platform::Point center_;
    int type_ = 0;
};
