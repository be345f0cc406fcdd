#include <cmath>
#include <numbers>

#include "effects/shape/objects/meshes/MeshBuilder.h"
#include "effects/shape/objects/meshes/Meshes.h"

namespace meshes {

namespace {

constexpr int sectors = 17;
constexpr float pi = std::numbers::pi_v<float>;

MeshPoint ringPoint(float radius, float y, float angle) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

} // namespace

// A round brilliant, table up, of seventeen sectors; each sector carries, top to bottom: a table
// slice, a star facet, a bezel kite, two upper girdle facets, two girdle quads, two lower girdle
// facets and a pavilion kite down to the culet. Girdle radius 1, height ±0.618.
MeshData makeDiamond() {
    constexpr float tableY = 0.618f, bezelY = 0.42f, girdleTop = 0.26f, girdleBottom = 0.22f, pavilionY = -0.2f;
    constexpr float tableR = 0.55f, bezelR = 0.8f, pavilionR = 0.55f;
    const float step = 2 * pi / sectors, half = step / 2;
    const MeshPoint centre{0, 0, 0}, tableCentre{0, tableY, 0}, culet{0, -0.618f, 0};
    MeshData mesh;
    for (int i = 0; i < sectors; ++i) {
        const float a = step * static_cast<float>(i);
        const MeshPoint t0 = ringPoint(tableR, tableY, a), t1 = ringPoint(tableR, tableY, a + step);
        const MeshPoint bPrev = ringPoint(bezelR, bezelY, a - half), b = ringPoint(bezelR, bezelY, a + half);
        const MeshPoint g0 = ringPoint(1, girdleTop, a), g1 = ringPoint(1, girdleTop, a + half),
                        g2 = ringPoint(1, girdleTop, a + step);
        const MeshPoint h0 = ringPoint(1, girdleBottom, a), h1 = ringPoint(1, girdleBottom, a + half),
                        h2 = ringPoint(1, girdleBottom, a + step);
        const MeshPoint pPrev = ringPoint(pavilionR, pavilionY, a - half), p = ringPoint(pavilionR, pavilionY, a + half);
        addOutwardTriangle(mesh, tableCentre, t0, t1, centre);
        addOutwardTriangle(mesh, t0, t1, b, centre);
        addOutwardTriangle(mesh, bPrev, t0, g0, centre);
        addOutwardTriangle(mesh, t0, b, g0, centre);
        addOutwardTriangle(mesh, b, g0, g1, centre);
        addOutwardTriangle(mesh, b, g1, g2, centre);
        addOutwardTriangle(mesh, g0, g1, h1, centre);
        addOutwardTriangle(mesh, g0, h1, h0, centre);
        addOutwardTriangle(mesh, g1, g2, h2, centre);
        addOutwardTriangle(mesh, g1, h2, h1, centre);
        addOutwardTriangle(mesh, h0, h1, p, centre);
        addOutwardTriangle(mesh, h1, h2, p, centre);
        addOutwardTriangle(mesh, pPrev, h0, culet, centre);
        addOutwardTriangle(mesh, h0, p, culet, centre);
    }
    return mesh;
}

} // namespace meshes
