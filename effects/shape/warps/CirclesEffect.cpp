/*
 * Repeats one disc of the picture over a staggered lattice that can be dragged, thrown and zoomed.
 * draw() moves the offset by the velocity, lets buildLattice write all discs into two parallel
 * vertex lists, and sends them as a single triangle strip. A tap stops the motion and takes hold
 * of the lattice, and the end of the drag supplies the new velocity.
 */
#include "effects/shape/warps/CirclesEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/VertexList.h"

VANTOR_REGISTER_CLASS(CirclesEffect, PlainEffect);

namespace {

constexpr float sqrt3 = std::numbers::sqrt3_v<float>;

struct DiscVertex {
    float x, y, u, v;
};

constexpr int maxSegments = 16;

struct Disc {
    // Exactly full at 16 segments: two vertices at each end and 15 pairs between them make 34.
    // add() does not check the bound.
    std::array<DiscVertex, 2 * maxSegments + 2> vertices{};
    int count = 0;
    void add(DiscVertex vertex) { vertices[static_cast<std::size_t>(count++)] = vertex; }
};

// One disc of radius b about the origin as a triangle strip, its first and last vertex doubled,
// each showing the picture's central circle of radius one effect unit.
Disc discTemplate(float b, int segments, float maxX, float maxY) {
    Disc disc;
    // The coordinates do not depend on b, so zooming resizes the discs but not the part of the
    // picture they show.
    const float su = 0.5f / maxX, sv = 0.5f / maxY;
    const DiscVertex right{b, 0, 0.5f + su, 0.5f}, left{-b, 0, 0.5f - su, 0.5f};
    // The doubled ends yield triangles without area, which join one disc to the next invisibly
    // within the strip.
    disc.add(right);
    disc.add(right);
    for (int i = 1; i < segments; ++i) {
        const float theta = static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(segments);
        const float c = std::cos(theta), s = std::sin(theta);
        disc.add({b * c, b * s, 0.5f + c * su, 0.5f + s * sv});
        disc.add({b * c, -b * s, 0.5f + c * su, 0.5f - s * sv});
    }
    disc.add(left);
    disc.add(left);
    return disc;
}

} // namespace

// The comparison is in double on purpose to keep: 0.3f is slightly above 0.3, so the initial scale
// gets 16 segments.
int CirclesEffect::segmentsFor(float scale) { return static_cast<double>(scale) > 0.3 ? maxSegments : 8; }

void CirclesEffect::buildLattice(float scale, platform::Point offset, float maxX, float maxY, VertexList& positions,
                                 VertexList& tcoords) {
    // Half the distance between neighbouring centres, which leaves a gap of a fifth of the radius
    // between discs.
    const float h = 1.1f * scale;
    // A step of zero or NaN would keep the loop below from ending properly.
    if (!(h > 0) || !std::isfinite(h)) return;
    const Disc disc = discTemplate(scale, segmentsFor(scale), maxX, maxY);
    // With every other row shifted by h, this height puts all neighbouring centres 2h apart, in
    // equilateral triangles.
    const float rowStep = sqrt3 * h;
    // Remainders keep the dividend's sign, as the lattice has always moved.
    const float c = -maxX - h + std::fmod(offset.x, 2 * h);
    // The vertical period is two rows, because the rows alternate. The extra two rows subtracted
    // keep the start below the area even when the remainder is positive.
    float u = -maxY - h + std::fmod(offset.y, 2 * rowStep) - 2 * rowStep;
    int row = 0;
    float x = c;
    while (u <= maxY + h) {
        for (int i = 0; i < disc.count; ++i) {
            const DiscVertex& vertex = disc.vertices[static_cast<std::size_t>(i)];
            vertexListAdd(positions, vertex.x + x, vertex.y + u, 0);
            vertexListAdd(tcoords, vertex.u, vertex.v, 0);
        }
        x += 2 * h;
        if (x > maxX + h) {
            ++row;
            x = row % 2 == 1 ? c - h : c;
            u += rowStep;
        }
    }
}

void CirclesEffect::setup() {
    PlainEffect::setup();
    scale_ = 0.3f;
}

void CirclesEffect::draw() {
    offset_.x += vx_ * dt();
    offset_.y += vy_ * dt();
    loadAttribs();
    // Returning before the lists are initialised leaves nothing to free.
    if (!shader()) return;
    VertexList positions, tcoords;
    vertexListInit(positions, 2);
    vertexListInit(tcoords, 2);
    buildLattice(scale_, offset_, maxX(), maxY(), positions, tcoords);
    const int count = std::min(positions.count, tcoords.count);
    if (count > 0) drawArrays(GL_TRIANGLE_STRIP, positions.data, tcoords.data, count);
    vertexListFree(positions);
    vertexListFree(tcoords);
}

void CirclesEffect::tapAtPoint(platform::Point point) {
    vx_ = vy_ = 0;
    offset_ = point;
    dragging_ = true;
}

void CirclesEffect::dragDoneWithDx(float dx, float dy) {
    // Only a drag that began with a tap sets the velocity, in effect units per second.
    if (dragging_) {
        vx_ = dx;
        vy_ = dy;
    }
    dragging_ = false;
}

// Halving the scale roughly quadruples the number of discs to lay, which the lower bound keeps in
// check.
void CirclesEffect::rotateBy(float /*rotation*/, float zoom) { scale_ = std::max(minimumScale, scale_ + 0.5f * zoom); }
