/*
 * Turns discs, stars and polygons into one common fan description, computes the fan's corners, and
 * packs the triangles into fixed buffers. Ready-made triangles join at the packing step, so both
 * kinds can share a batch. The two write positions move together and return to zero at each flush.
 * An effect sets the flush block before drawing and calls finish at the end, or the last triangles
 * stay in the buffer.
 */
#include "effects/shape/panels/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/shape/panels/ShapeCode.h"

namespace {
constexpr float twoPi = 2 * std::numbers::pi_v<float>;
constexpr float halfPi = std::numbers::pi_v<float> / 2;
// Far more than any shape has: a bound that keeps a bad count from looping for long.
constexpr int maxCorners = 1000;
} // namespace

// A fan around a centre: corner k at angle start + k × step (plus `textureTurn` for its picture),
// outer radius for even k and inner for odd k.
struct ShapeRenderer::Fan {
    double x, y;
    float z;
    float radius, innerRadius;
    int corners;
    // Angles are in radians, counted from the positive x axis.
    float start, step;
    float textureTurn;
    // Read only when `spin` is set; a turn in the plane is already part of `start` or
    // `textureTurn`.
    float rot;
    bool spin;
    float hu, hv;
};

// Gives 6 or 9 vertex floats per triangle; with 6, addFan draws nothing.
ShapeRenderer::ShapeRenderer(int dimension) : triangleSize_(3 * std::clamp(dimension, 2, 3)) {}

int ShapeRenderer::circleCornersForRadius(float pixels) {
    // Written as a negation so that NaN also counts as unknown.
    if (!(pixels > 0)) return circleCorners;
    // A chord of a circle of radius r spanning the angle 2a lies r(1 - cos a) inside it.
    constexpr float straying = 0.125f;
    // Below half of this radius the argument of acos would drop under -1 and give NaN.
    if (pixels <= straying) return fewestCircleCorners;
    // Half the angle of the widest chord allowed. For a radius of 10 pixels acos(0.9875) is about
    // 0.158, so π / 0.158 rounds up to 20 corners; at 100 pixels the 63 found are cut to 60.
    const float halfStep = std::acos(1 - straying / pixels);
    const float corners = std::ceil(std::numbers::pi_v<float> / halfStep);
    return static_cast<int>(std::clamp(corners, float(fewestCircleCorners), float(circleCorners)));
}

void ShapeRenderer::setCircleCorners(int corners) {
    circleCorners_ = std::clamp(corners, fewestCircleCorners, circleCorners);
}

void ShapeRenderer::appendTriangle(const float* vertices, const float* tcoords) {
    std::copy_n(vertices, triangleSize_, vertbuf_.data() + vptr_);
    std::copy_n(tcoords, 6, tcoordbuf_.data() + tptr_);
    vptr_ += triangleSize_;
    tptr_ += 6;
    // Flushing after the copy leaves room for the next triangle at all times. With 9 floats a
    // batch holds 1111 triangles, 9999 floats. Texture floats need no check, as a triangle never
    // has more of them than vertex floats.
    if (vptr_ + triangleSize_ > bufferFloats) flush();
}

void ShapeRenderer::addTriangles(const float* vertices, const float* tcoords, int count) {
    for (int i = 0; i < count; ++i) appendTriangle(vertices + i * triangleSize_, tcoords + i * 6);
}

void ShapeRenderer::flush() {
    if (flushBlock_) flushBlock_(static_cast<unsigned>(vptr_ / triangleSize_), vertbuf_.data(), tcoordbuf_.data());
    // The positions are reset even without a flush block, so the triangles are then dropped.
    vptr_ = 0;
    tptr_ = 0;
}

void ShapeRenderer::finish() { flush(); }

void ShapeRenderer::addFan(const Fan& fan) {
    // The shapes always make three coordinates a vertex.
    if (triangleSize_ != 9 || fan.corners < 3 || fan.corners > maxCorners) return;
    const float cosRot = std::cos(fan.rot), sinRot = std::sin(fan.rot);
    const float cx = static_cast<float>(fan.x), cy = static_cast<float>(fan.y);
    auto corner = [&](int k, float* vertex, float* tcoord) {
        // The last corner wraps to index 0, so it equals the first exactly and leaves no seam.
        const int i = k % fan.corners;
        const float a = fan.start + static_cast<float>(i) * fan.step;
        const bool inner = i % 2 == 1;
        const float r = inner ? fan.innerRadius : fan.radius;
        // Scales the picture offset like the radius, so a star's inner corners sample nearer the
        // centre and the picture is not stretched. A zero radius must not be divided by.
        const float q = r == fan.radius || fan.radius == 0 ? 1 : r / fan.radius;
        const float c = std::cos(a), s = std::sin(a);
        if (fan.spin) {
            // A turn about the vertical axis shortens x by the cosine and moves the corner in
            // depth by the sine; at a quarter turn the shape is edge on.
            vertex[0] = cx + cosRot * r * c;
            vertex[1] = cy + r * s;
            vertex[2] = fan.z - r * c * sinRot;
        } else {
            vertex[0] = cx + r * c;
            vertex[1] = cy + r * s;
            vertex[2] = fan.z;
        }
        const float b = a + fan.textureTurn;
        tcoord[0] = 0.5f + fan.hu * q * std::cos(b);
        tcoord[1] = 0.5f - fan.hv * q * std::sin(b);
    };
    float vertices[9] = {cx, cy, fan.z};
    float tcoords[6] = {0.5f, 0.5f};
    corner(0, vertices + 6, tcoords + 4);
    for (int k = 0; k < fan.corners; ++k) {
        // Each corner is computed once: the end of one triangle begins the next.
        std::copy_n(vertices + 6, 3, vertices + 3);
        std::copy_n(tcoords + 4, 2, tcoords + 2);
        corner(k + 1, vertices + 6, tcoords + 4);
        appendTriangle(vertices, tcoords);
    }
}

namespace {
struct Window {
    float hu, hv;
};
Window windowOf(const float baseTcoords[8], float tscale) {
    // Elements 2 and 5 are the top right u and the bottom left v. A quad from 0 to 1 with tscale
    // 0.5 gives 0.25, so the window runs from 0.25 to 0.75.
    return {(baseTcoords[2] - 0.5f) * tscale, (baseTcoords[5] - 0.5f) * tscale};
}
} // namespace

void ShapeRenderer::drawCircleAt(double x, double y, float scale, float tscale, float rot, int axis,
                                 const float baseTcoords[8], float z) {
    const Window w = windowOf(baseTcoords, tscale);
    const bool spin = axis == 2;
    // Turning a circle's corners would hardly show, so the turn goes to the picture instead; when
    // spinning, the picture keeps its place on the disc.
    addFan({x, y, z, scale, scale, circleCorners_, 0, twoPi / static_cast<float>(circleCorners_), spin ? 0 : rot, rot,
            spin, w.hu, w.hv});
}

void ShapeRenderer::drawStarAt(double x, double y, float scale, float tscale, float rot, int axis,
                               const float baseTcoords[8], float z) {
    const Window w = windowOf(baseTcoords, tscale);
    const bool spin = axis == 2;
    const float turn = spin ? 0 : rot;
    // Starting at a quarter turn sets an outer tip on the positive y axis. The turn moves corner
    // and picture angle alike, so the outline turns over a picture that stays upright.
    addFan({x, y, z, scale, scale * starInnerRatio, starCorners, halfPi + turn, twoPi / starCorners, 0, rot, spin,
            w.hu, w.hv});
}

void ShapeRenderer::drawPolygonAt(double x, double y, float scale, float tscale, float rot, int axis,
                                  const float baseTcoords[8], float z, int sides) {
    if (sides < 3) return;
    const Window w = windowOf(baseTcoords, tscale);
    const bool spin = axis == 2;
    const float turn = spin ? 0 : rot;
    // Equal radii switch off the inner corners. The first corner lies on the positive x axis, so
    // four sides make a diamond at rest.
    addFan({x, y, z, scale, scale, sides, turn, twoPi / static_cast<float>(sides), 0, rot, spin, w.hu, w.hv});
}

void ShapeRenderer::drawShape(const ShapeCode& code, double x, double y, float scale, float tscale, float angle,
                              const float baseTcoords[8], float z) {
    const float rot = code.rotation(angle);
    switch (code.kind) {
    case ShapeCode::Kind::Star: drawStarAt(x, y, scale, tscale, rot, code.axis(), baseTcoords, z); break;
    case ShapeCode::Kind::Circle: drawCircleAt(x, y, scale, tscale, rot, code.axis(), baseTcoords, z); break;
    case ShapeCode::Kind::Polygon: drawPolygonAt(x, y, scale, tscale, rot, code.axis(), baseTcoords, z, code.sides); break;
    case ShapeCode::Kind::Rectangle: break;
    }
}
