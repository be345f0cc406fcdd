#pragma once

#include <utility>

#include "effects/shape/warps/RingMesh.h"
#include "engine/effect/PlainEffect.h"

// The inside of a circle twisted by a quarter turn at its middle, fading to none at the rim. Not
// offered in the effect list; made by name. `spin` and `outer` are kept but change nothing.
class TwistEffect : public PlainEffect {
public:
    // The inner and outer edge of ring k of n: the inner half of the circle is one ring.
    static std::pair<RingEdge, RingEdge> ringEdges(int k, int n, float radius);

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    float spin() const { return spin_; }
    float radius() const { return radius_; }
    platform::Point center() const { return center_; }

private:
    float spin_ = 0;
    float radius_ = 0;
    platform::Point center_;
    bool outer_ = false;
};
