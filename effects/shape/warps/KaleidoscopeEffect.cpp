/*
 * Tiles the area with equilateral triangles that show one triangular piece of the picture,
 * mirrored across shared edges. Each frame draw() derives a Lattice from the origin and scale,
 * walks its rows from high y to low and has buildRow() make one triangle strip per row. Positions
 * come from point() and picture coordinates from the templateCorner() that label() picks, so
 * neighbouring triangles agree at their common corners.
 */
#include "effects/shape/warps/KaleidoscopeEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(KaleidoscopeEffect, PlainEffect);

namespace {

constexpr float sinSixty = 0.8660254037844386f;

} // namespace

KaleidoscopeEffect::Lattice KaleidoscopeEffect::Lattice::make(platform::Point origin, float scale, float maxX,
                                                              float maxY) {
    Lattice lattice;
    lattice.side = scale;
    lattice.halfSide = scale / 2;
    lattice.height = scale * sinSixty;
    // The centroid lies half a side to the right of the lower left corner and a third of the
    // height above it, so this puts the centroid on the origin.
    lattice.h = origin.x + maxX - scale / 2;
    lattice.o = origin.y + maxY - lattice.height / 3;
    lattice.width = 2 * maxX;
    lattice.areaHeight = 2 * maxY;
    return lattice;
}

// The corners (m, n), (m, n + 1) and (m - 1, n) get three different labels; for m = n = 0 they are
// 0, 2 and 1. Each triangle therefore shows all three template corners.
int KaleidoscopeEffect::Lattice::label(int m, int n) { return positiveModulo(2 * m - n, 3); }

platform::Point KaleidoscopeEffect::Lattice::point(int m, int n) const {
    const float mf = static_cast<float>(m), nf = static_cast<float>(n);
    return {h - mf * halfSide + nf * side, o - mf * height};
}

platform::Point KaleidoscopeEffect::Lattice::templateCorner(int label) const {
    switch (label) {
    case 1: return {h + halfSide, o + height};
    case 2: return {h + side, o};
    default: return {h, o};
    }
}

platform::Point KaleidoscopeEffect::Lattice::pictureCoordinateOf(platform::Point shifted) const {
    return {shifted.x / width, shifted.y / areaHeight};
}

// The cast rounds towards zero, which still covers the top edge: with o = 0.67, areaHeight = 2 and
// height = 1, -1.33 becomes row -1, which spans y 1.67 to 2.67.
int KaleidoscopeEffect::Lattice::firstRow() const { return static_cast<int>((o - areaHeight) / height); }

bool KaleidoscopeEffect::Lattice::rowVisible(int m) const { return point(m, 0).y >= -height; }

// Starts far enough left that even the upper line's first point lies at least one side outside the
// left edge, whichever way the cast rounds.
int KaleidoscopeEffect::Lattice::firstColumn(int m) const {
    return static_cast<int>(-2 - (h - static_cast<float>(m) * halfSide + halfSide) / side);
}

void KaleidoscopeEffect::buildRow(const Lattice& lattice, int m, std::vector<float>& positions,
                                  std::vector<float>& tcoords) {
    positions.clear();
    tcoords.clear();
    auto add = [&](int row, int n) {
        const platform::Point p = lattice.point(row, n);
        const platform::Point shown = lattice.pictureCoordinateOf(lattice.templateCorner(Lattice::label(row, n)));
        positions.insert(positions.end(), {p.x, p.y});
        tcoords.insert(tcoords.end(), {shown.x, shown.y});
        return p;
    };
    const int first = lattice.firstColumn(m);
    add(m, first);
    // Each column moves one side to the right, so the row ends after about width / side columns.
    const int columns = static_cast<int>(lattice.width / lattice.side) + 8;
    for (int n = first; n < first + columns; ++n) {
        const platform::Point upper = add(m - 1, n);
        add(m, n + 1);
        if (upper.x > lattice.width) break;
    }
}

void KaleidoscopeEffect::setup() {
    PlainEffect::setup();
    scale_ = 1.152f;
    spin_ = 0;
}

void KaleidoscopeEffect::loadMvpMatrix() {
    setMvpMatrix(mat4MakeOrtho(0, 2 * maxX(), 0, 2 * maxY(), -1, 1));
    flipYMatrix();
}

void KaleidoscopeEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    kMaxX_ = 2 * maxX();
    kMaxY_ = 2 * maxY();
    const Lattice lattice = Lattice::make(origin_, scale_, maxX(), maxY());
    // Written as a negated comparison so that a NaN side is refused too. A zero side or a
    // non-finite corner would leave the casts to row and column numbers undefined.
    if (!(lattice.side > 0) || !std::isfinite(lattice.h) || !std::isfinite(lattice.o)) return;
    for (int m = lattice.firstRow(); lattice.rowVisible(m); ++m) {
        buildRow(lattice, m, rowPositions_, rowTcoords_);
        drawArrays(GL_TRIANGLE_STRIP, rowPositions_.data(), rowTcoords_.data(),
                   static_cast<int>(rowPositions_.size() / 2));
    }
}

void KaleidoscopeEffect::rotateBy(float rotation, float zoom) {
    spin_ += 5 * rotation;
    scale_ = std::max(minimumScale, scale_ + zoom / 2);
}
