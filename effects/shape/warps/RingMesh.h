#pragma once

#include <array>
#include <functional>
#include <utility>

#include "effects/shape/warps/MeshVertices.h"

// Ring meshes, shared by the swirls, the twist and the light tunnel: a ring about a centre between
// two edges, cut into S segments around and drawn as one triangle strip of 2S + 2 vertices
// (inner and outer vertex for j = 0 .. S). Each edge has the radius it is drawn at, the radius
// it shows the picture from and a turn: its vertex at angle θ sits at c + drawn (cos θ, sin θ)
// and shows the picture at c + sampled (cos(θ + turn), sin(θ + turn)).

inline constexpr int maxRingSegments = 100;
using RingStrip = MeshVertices<2 * maxRingSegments + 2>;

struct RingEdge {
    float drawnRadius = 0;
    float sampledRadius = 0;
    float turn = 0;
};

// cos and sin of j 2π / S for j = 0 .. S, worked out once a frame for every ring.
class RingSegments {
public:
    // S is kept within 1 .. maxRingSegments.
    explicit RingSegments(int count);
    int count() const { return count_; }
    float cosAt(int j) const { return cos_[static_cast<std::size_t>(j)]; }
    float sinAt(int j) const { return sin_[static_cast<std::size_t>(j)]; }

private:
    int count_;
    std::array<float, maxRingSegments + 1> cos_{};
    std::array<float, maxRingSegments + 1> sin_{};
};

// The strip is filled afresh.
void buildRing(RingStrip& strip, const RingSegments& segments, platform::Point centre, RingEdge inner, RingEdge outer,
               float maxX, float maxY);
// Rings 0 .. rings - 1 about the centre with the effect's bound program; edgesOf(k) gives ring k's
// inner and outer edge.
void drawRings(StandardEffect& effect, const RingSegments& segments, platform::Point centre, int rings,
               const std::function<std::pair<RingEdge, RingEdge>(int ring)>& edgesOf);
