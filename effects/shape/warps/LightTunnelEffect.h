#pragma once

#include <utility>

#include "effects/shape/warps/RingMesh.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// A clear disc with the picture outside it drawn as streaks: every ring outside the disc shows
// the band just beyond the rim (stretched by `tradmult`; 0 shows the rim itself, 1 the picture
// unchanged, a negative value the disc turned inside out), turned by an angle that grows with the
// distance from the rim. Twelve variants, all moved by one tap.
class LightTunnelEffect : public PlainEffect {
public:
    struct Modes {
        bool animateSpin = false;
        bool animateTradmult = false;
        bool wavySpin = false;
        bool quantizeSpin = false;
        bool animateRadius = false;
    };

    LightTunnelEffect();
    static EffectList multiEffectList();
    // The inner and outer edge of ring k of n out to the diagonal d.
    std::pair<RingEdge, RingEdge> ringEdges(int k, int n, float diagonal) const;

    void draw() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    platform::Point center() const { return center_; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    float spin() const { return spin_; }
    void setSpin(float spin) { spin_ = spin; }
    float tradmult() const { return tradmult_; }
    void setTradmult(float tradmult) { tradmult_ = tradmult; }
    const Modes& modes() const { return modes_; }
    void setModes(const Modes& modes) { modes_ = modes; }

private:
    // The turn of the rings at drawn radius r.
    float turnAt(float r) const;
    void animate();

    platform::Point center_;
    float radius_ = 0.6f;
    float spin_ = 0;
    float tradmult_ = 0;
    Modes modes_;
};
