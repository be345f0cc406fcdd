#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/shape/objects/meshes/MeshBuilder.h"
#include "effects/shape/objects/meshes/Meshes.h"

namespace meshes {

namespace {

using Point = MeshPoint;

constexpr float phi = std::numbers::phi_v<float>;
constexpr float pi = std::numbers::pi_v<float>;
constexpr Point origin{0, 0, 0};
// Each triangle of the tetrahedron and the icosahedron.
constexpr float triangleCorners[6] = {0, 0, 1, 0, 0.5f, 1};
// Each triangle of the star and of the stellated solids.
constexpr float stellatedCorners[6] = {0.4472f, 0, 1, 0, 0, 1};
// The regular pentagon inscribed in the unit square, in the order of a face's corners.
constexpr float pentagonCorners[10] = {1, 0.5f, 0.6545f, 0.9755f, 0.0955f, 0.7939f, 0.0955f, 0.2061f, 0.6545f, 0.0245f};

float distance(const Point& a, const Point& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
float dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Every triple of points at the edge length from each other: the faces of a deltahedron.
void addEquilateralFaces(MeshData& mesh, const std::vector<Point>& points, float edge) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                auto near = [&](std::size_t a, std::size_t b) {
                    return std::fabs(distance(points[a], points[b]) - edge) < 1e-3f;
                };
                if (near(i, j) && near(j, k) && near(i, k))
                    addOutwardTriangle(mesh, points[i], points[j], points[k], origin, triangleCorners);
            }
}

// The icosahedron with a vertex at each pole of z: its ring vertices at z ±1/√5.
std::vector<Point> polarIcosahedron() {
    std::vector<Point> points{{0, 0, 1}, {0, 0, -1}};
    const float z = 1 / std::sqrt(5.0f), r = 2 * z;
    for (int k = 0; k < 5; ++k) {
        const float upper = 2 * pi * static_cast<float>(k) / 5, lower = upper + pi / 5;
        points.push_back({r * std::cos(upper), r * std::sin(upper), z});
        points.push_back({r * std::cos(lower), r * std::sin(lower), -z});
    }
    return points;
}

// The points nearest to the direction `axis` (its neighbours), ordered counter-clockwise seen
// from outside along it.
std::vector<Point> ringAround(const std::vector<Point>& points, const Point& axis, std::size_t count, bool skipAxis) {
    std::vector<Point> sorted = points;
    std::sort(sorted.begin(), sorted.end(), [&](const Point& a, const Point& b) { return dot(a, axis) > dot(b, axis); });
    std::vector<Point> ring(sorted.begin() + (skipAxis ? 1 : 0), sorted.begin() + (skipAxis ? 1 : 0) + count);
    Point centre{0, 0, 0};
    for (const Point& p : ring)
        for (int k = 0; k < 3; ++k) centre[k] += p[k] / static_cast<float>(count);
    // Two axes in the ring's plane.
    const Point helper = std::fabs(axis[0]) < 0.9f ? Point{1, 0, 0} : Point{0, 1, 0};
    Point e1{helper[1] * axis[2] - helper[2] * axis[1], helper[2] * axis[0] - helper[0] * axis[2],
             helper[0] * axis[1] - helper[1] * axis[0]};
    const Point e2{axis[1] * e1[2] - axis[2] * e1[1], axis[2] * e1[0] - axis[0] * e1[2], axis[0] * e1[1] - axis[1] * e1[0]};
    auto angle = [&](const Point& p) {
        const Point d{p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        return std::atan2(dot(d, e1), dot(d, e2));
    };
    std::sort(ring.begin(), ring.end(), [&](const Point& a, const Point& b) { return angle(a) < angle(b); });
    const Point u{ring[1][0] - ring[0][0], ring[1][1] - ring[0][1], ring[1][2] - ring[0][2]};
    const Point w{ring[2][0] - ring[0][0], ring[2][1] - ring[0][1], ring[2][2] - ring[0][2]};
    const Point n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    if (dot(n, axis) < 0) std::reverse(ring.begin(), ring.end());
    return ring;
}

// The pentagon of the ring as three triangles, or its pentagram as five points, facing `outward`.
void addPentagonFace(MeshData& mesh, const std::vector<Point>& ring, const Point& outward, const float* corners) {
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        addOutwardTriangle(mesh, ring[0], ring[i], ring[i + 1], {-outward[0], -outward[1], -outward[2]},
                           corners ? corners : stellatedCorners);
}

void addPentagramFace(MeshData& mesh, const std::vector<Point>& ring, const Point& outward) {
    // A point's triangle ends where its two edges are crossed, 1/φ² of the way along each edge.
    const std::size_t n = ring.size();
    auto towards = [](const Point& p, const Point& q) {
        const float f = 1 / (phi * phi);
        return Point{p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f, p[2] + (q[2] - p[2]) * f};
    };
    const Point inside{-outward[0], -outward[1], -outward[2]};
    for (std::size_t k = 0; k < n; ++k) {
        const Point& tip = ring[k];
        addOutwardTriangle(mesh, tip, towards(tip, ring[(k + 2) % n]), towards(tip, ring[(k + n - 2) % n]), inside,
                           stellatedCorners);
    }
}

} // namespace

MeshData makeIcosahedron() {
    const float a = 1 / phi;
    std::vector<Point> points;
    for (float s : {-1.0f, 1.0f})
        for (float t : {-1.0f, 1.0f}) {
            points.push_back({0, s * a, t});
            points.push_back({t, 0, s * a});
            points.push_back({s * a, t, 0});
        }
    MeshData mesh;
    addEquilateralFaces(mesh, points, 2 * a);
    return mesh;
}

MeshData makeTetrahedron() {
    const float h = std::numbers::sqrt2_v<float> / 2;
    const std::vector<Point> points{{1, 0, -h}, {-1, 0, -h}, {0, 1, h}, {0, -1, h}};
    MeshData mesh;
    addEquilateralFaces(mesh, points, 2);
    return mesh;
}

MeshData makeDodecahedron() {
    // The dodecahedron's corners, scaled so that its half extent is 1.
    std::vector<Point> points;
    const float a = 1 / phi, b = phi;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) points.push_back({x, y, z});
            points.push_back({0, x * a, y * b});
            points.push_back({x * a, y * b, 0});
            points.push_back({x * b, 0, y * a});
        }
    for (Point& p : points)
        for (float& c : p) c /= phi;
    // A face for each direction of the icosahedron's corners: its five nearest corners.
    MeshData mesh;
    std::vector<Point> axes;
    for (float u : {-1.0f, 1.0f})
        for (float v : {-1.0f, 1.0f}) {
            axes.push_back({0, u, v * a});
            axes.push_back({v * a, 0, u});
            axes.push_back({u, v * a, 0});
        }
    for (const Point& axis : axes) {
        const std::vector<Point> ring = ringAround(points, axis, 5, false);
        for (int i = 1; i < 4; ++i) {
            const float corners[6] = {pentagonCorners[0], pentagonCorners[1], pentagonCorners[2 * i],
                                      pentagonCorners[2 * i + 1], pentagonCorners[2 * i + 2], pentagonCorners[2 * i + 3]};
            addFlatTriangle(mesh, ring[0], ring[static_cast<std::size_t>(i)], ring[static_cast<std::size_t>(i + 1)],
                            corners);
        }
    }
    return mesh;
}

MeshData makeGreatDodecahedron() {
    const std::vector<Point> points = polarIcosahedron();
    MeshData mesh;
    for (const Point& v : points) addPentagonFace(mesh, ringAround(points, v, 5, true), v, nullptr);
    return mesh;
}

MeshData makeStellatedDodecahedron() {
    const std::vector<Point> points = polarIcosahedron();
    MeshData mesh;
    // Each face is the pentagram on the neighbours of the opposite corner, seen from that side.
    for (const Point& v : points) {
        const Point opposite{-v[0], -v[1], -v[2]};
        addPentagramFace(mesh, ringAround(points, opposite, 5, true), v);
    }
    return mesh;
}

MeshData makeStar() {
    // Flat in x and z, a tip towards +z, the centre raised on both sides.
    constexpr float tip = 0.7854f, innerRatio = 0.381966f, raise = 0.106f;
    std::vector<Point> rim;
    for (int k = 0; k < 10; ++k) {
        const float a = pi * static_cast<float>(k) / 5;
        const float r = k % 2 == 0 ? tip : tip * innerRatio;
        rim.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    MeshData mesh;
    for (float side : {1.0f, -1.0f})
        for (std::size_t k = 0; k < rim.size(); ++k)
            addOutwardTriangle(mesh, {0, side * raise, 0}, rim[k], rim[(k + 1) % rim.size()], {0, -side, 0},
                               stellatedCorners);
    return mesh;
}

} // namespace meshes
