/*
 * Builds ring meshes and draws them with a single call. RingSegments supplies the directions,
 * buildRing turns a pair of edges into a strip, and drawRings asks its caller for the edges ring
 * by ring, reuses one RingStrip for them and gathers the vertices in two arrays.
 */
#include "effects/shape/warps/RingMesh.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/effect/PictureCoordinates.h"

RingSegments::RingSegments(int count) : count_(std::clamp(count, 1, maxRingSegments)) {
    // Runs one entry past the last segment, so the final vertex pair falls on the first and closes
    // the ring.
    for (int j = 0; j <= count_; ++j) {
        const double theta = j * 2 * std::numbers::pi / count_;
        cos_[static_cast<std::size_t>(j)] = static_cast<float>(std::cos(theta));
        sin_[static_cast<std::size_t>(j)] = static_cast<float>(std::sin(theta));
    }
}

namespace {

// The turn affects only the point shown: with a turn of π/2 the vertex at θ = 0 is drawn at centre
// + (drawnRadius, 0) and shows centre + (0, sampledRadius).
void addEdgeVertex(RingStrip& strip, float c, float s, platform::Point centre, const RingEdge& edge, float cosTurn,
                   float sinTurn, float maxX, float maxY) {
    // cos and sin of θ + turn by the angle-sum rule, so no vertex needs a trigonometric call.
    const float cosShown = c * cosTurn - s * sinTurn;
    const float sinShown = s * cosTurn + c * sinTurn;
    const platform::Point position{centre.x + edge.drawnRadius * c, centre.y + edge.drawnRadius * s};
    const platform::Point shown{centre.x + edge.sampledRadius * cosShown, centre.y + edge.sampledRadius * sinShown};
    strip.add(position, pictureCoordinateOf(shown, maxX, maxY));
}

} // namespace

void buildRing(RingStrip& strip, const RingSegments& segments, platform::Point centre, RingEdge inner, RingEdge outer,
               float maxX, float maxY) {
    strip.count = 0;
    const float cosInner = std::cos(inner.turn), sinInner = std::sin(inner.turn);
    const float cosOuter = std::cos(outer.turn), sinOuter = std::sin(outer.turn);
    for (int j = 0; j <= segments.count(); ++j) {
        const float c = segments.cosAt(j), s = segments.sinAt(j);
        addEdgeVertex(strip, c, s, centre, inner, cosInner, sinInner, maxX, maxY);
        addEdgeVertex(strip, c, s, centre, outer, cosOuter, sinOuter, maxX, maxY);
    }
}

void drawRings(StandardEffect& effect, const RingSegments& segments, platform::Point centre, int rings,
               const std::function<std::pair<RingEdge, RingEdge>(int ring)>& edgesOf) {
    // All rings in one strip, each joined to the next by two repeated vertices (triangles of no
    // area): a draw call costs more than a ring's vertices.
    RingStrip strip;
    std::vector<float> positions, tcoords;
    // Room for 2S + 2 vertices and two repeats at two floats each: 408 for S = 100.
    const std::size_t floatsPerRing = 2 * (static_cast<std::size_t>(2 * segments.count() + 2) + 2);
    // Without the max, a negative ring count would become a huge size in the cast.
    positions.reserve(floatsPerRing * static_cast<std::size_t>(std::max(rings, 0)));
    tcoords.reserve(positions.capacity());
    auto append = [&](int i) {
        positions.insert(positions.end(), {strip.positions[2 * i], strip.positions[2 * i + 1]});
        tcoords.insert(tcoords.end(), {strip.tcoords[2 * i], strip.tcoords[2 * i + 1]});
    };
    for (int k = 0; k < rings; ++k) {
        const auto [inner, outer] = edgesOf(k);
        buildRing(strip, segments, centre, inner, outer, effect.maxX(), effect.maxY());
        if (strip.count == 0) continue;
        // The last vertex of one ring and the first of the next are both doubled. A ring has an
        // even number of vertices and the join adds two, so each ring starts at an even index and
        // its triangles keep their winding.
        if (!positions.empty()) append(0);
        for (int i = 0; i < strip.count; ++i) append(i);
        if (k + 1 < rings) append(strip.count - 1);
    }
    if (positions.empty()) return;
    effect.drawArrays(GL_TRIANGLE_STRIP, positions.data(), tcoords.data(), static_cast<int>(positions.size() / 2));
}
