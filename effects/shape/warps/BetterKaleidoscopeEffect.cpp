/*
 * Covers the area with a lattice of cells that all show the same template piece of the picture,
 * turned or mirrored by a pattern table. Each draw() derives a Tiling from the type, origin and
 * scales, then walks the rows downwards from the top edge and the cells from left to right. The
 * cell gives the vertex positions and the template gives the picture coordinates, so a pattern
 * only permutes corners.
 */
#include "effects/shape/warps/BetterKaleidoscopeEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

VANTOR_REGISTER_CLASS(BetterKaleidoscopeEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return BetterKaleidoscopeEffect::multiEffectList(); }));

namespace {

constexpr float sinSixty = 0.8660254037844386f;

using Assignment = BetterKaleidoscopeEffect::Assignment;
// Corners are numbered 0 lower left, 1 upper left, 2 lower right, 3 upper right, with y upwards.
// The left-right mirror {2, 3, 0, 1} thus makes the lower left corner show the template's lower
// right one.
constexpr Assignment same{0, 1, 2, 3};
constexpr Assignment halfTurn{3, 2, 1, 0};
constexpr Assignment leftRightMirror{2, 3, 0, 1};
constexpr Assignment topBottomMirror{1, 0, 3, 2};
constexpr Assignment quarterTurnAnticlockwise{1, 3, 0, 2};
constexpr Assignment quarterTurnClockwise{2, 0, 3, 1};

// By type: even row even cell, even row odd cell, odd row even cell, odd row odd cell.
constexpr std::array<std::array<Assignment, 4>, 7> patterns = {{
    {same, same, same, same},
    {same, same, halfTurn, halfTurn},
    {same, same, topBottomMirror, topBottomMirror},
    {same, topBottomMirror, same, topBottomMirror},
    {same, leftRightMirror, topBottomMirror, halfTurn},
    {same, halfTurn, topBottomMirror, leftRightMirror},
    {same, quarterTurnAnticlockwise, quarterTurnClockwise, halfTurn},
}};

} // namespace

EffectList BetterKaleidoscopeEffect::multiEffectList() {
    EffectList list;
    // Each number is an index into the pattern table; the order here is the order in the list.
    for (int type : {5, 0, 2, 1, 3, 4, 6}) list.push_back(std::make_shared<BetterKaleidoscopeEffect>(type));
    return list;
}

BetterKaleidoscopeEffect::Tiling BetterKaleidoscopeEffect::Tiling::make(int type, platform::Point origin, float scaleX,
                                                                        float scaleY, float maxX, float maxY) {
    Tiling t;
    t.type = std::clamp(type, 0, static_cast<int>(patterns.size()) - 1);
    t.c = scaleX;
    // Types 0 and 1 lean by half a width, so equal scales make the two triangles of a cell
    // equilateral. For the other types f stays 0 and the cells are upright.
    if (t.type == 0 || t.type == 1) {
        t.f = scaleX / 2;
        t.e = scaleY * sinSixty;
    } else if (t.type == 6) {
        // Quarter turns swap width and height, so these cells must be square.
        t.e = scaleX;
    } else {
        t.e = scaleY;
    }
    t.width = 2 * maxX;
    t.height = 2 * maxY;
    // The template cell never measures less than 1 on its shorter side: small cells show a
    // shrunken picture rather than a tiny cut-out.
    const float smaller = std::min(scaleX, scaleY);
    // At the initial scale of 0.3456 the factor is about 2.89, so the template is 1 wide and
    // appears shrunk by that factor.
    const float k = smaller < 1 ? 1 / smaller : 1;
    // The template's first triangle has its centroid on the origin, as the cells' lattice does,
    // so at unit scale the origin's cell shows its own part of the picture.
    const platform::Point p0{origin.x + maxX - k * (t.c + t.f) / 3, origin.y + maxY - k * t.e / 3};
    t.templateCorners = {p0, {p0.x + k * t.f, p0.y + k * t.e}, {p0.x + k * t.c, p0.y},
                         {p0.x + k * (t.c + t.f), p0.y + k * t.e}};
    // Subtracting a third of the corner sums puts the centroid of the triangle (0, 0), (f, e), (c,
    // 0) on the origin. The template above uses the same formula enlarged by k, and the two must
    // change together.
    t.g = origin.y + maxY - t.e / 3;
    t.a = origin.x + maxX - t.c / 3 - t.f / 3;
    return t;
}

platform::Point BetterKaleidoscopeEffect::Tiling::rowOrigin(int row) const {
    const float r = static_cast<float>(row);
    return {a - f * r, g - e * r};
}

// Rows descend as their number grows. With height 2, g 0.9 and e 0.5 this is -2.2, cut to -2: that
// row spans 1.9 to 2.4 and so covers the top edge.
int BetterKaleidoscopeEffect::Tiling::firstRow() const { return static_cast<int>((g - height) / e); }

// A row reaches e above its origin, so it is finished with only once the origin is more than e
// below the bottom edge.
bool BetterKaleidoscopeEffect::Tiling::rowVisible(int row) const { return rowOrigin(row).y >= -e; }

// The two spare cells outweigh the truncation towards zero, so the first cell lies wholly left of
// the area.
int BetterKaleidoscopeEffect::Tiling::firstCell(int row) const {
    return static_cast<int>(-2 - (f + rowOrigin(row).x) / c);
}

BetterKaleidoscopeEffect::Corners BetterKaleidoscopeEffect::Tiling::cell(int row, int k) const {
    const platform::Point o = rowOrigin(row);
    const platform::Point v0{o.x + static_cast<float>(k) * c, o.y};
    return {v0, {v0.x + f, v0.y + e}, {v0.x + c, v0.y}, {v0.x + c + f, v0.y + e}};
}

BetterKaleidoscopeEffect::Assignment BetterKaleidoscopeEffect::Tiling::assignment(int row, int k) const {
    return patterns[static_cast<std::size_t>(type)][static_cast<std::size_t>(2 * (row & 1) + (k & 1))];
}

void BetterKaleidoscopeEffect::addCell(RowVertices& vertices, const Tiling& tiling, int row, int k) {
    const Corners corners = tiling.cell(row, k);
    const Assignment shows = tiling.assignment(row, k);
    // Two triangles that share the diagonal between corners 1 and 2.
    for (int corner : {0, 1, 2, 1, 2, 3}) {
        const platform::Point shown = tiling.templateCorners[static_cast<std::size_t>(shows[static_cast<std::size_t>(corner)])];
        vertices.add(corners[static_cast<std::size_t>(corner)], tiling.pictureCoordinateOf(shown));
    }
}

void BetterKaleidoscopeEffect::setup() {
    StandardEffect::setup();
    scaleX_ = scaleY_ = 0.3456f;
    spin_ = 0;
}

void BetterKaleidoscopeEffect::loadMvpMatrix() {
    // Puts zero at the corner instead of the centre, matching the shift by maxX and maxY in
    // Tiling::make.
    setMvpMatrix(mat4MakeOrtho(0, 2 * maxX(), 0, 2 * maxY(), -1, 1));
    flipYMatrix();
}

void BetterKaleidoscopeEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    kMaxX_ = 2 * maxX();
    kMaxY_ = 2 * maxY();
    const Tiling tiling = Tiling::make(type_, origin_, scaleX_, scaleY_, maxX(), maxY());
    // c and e are divisors in the row and cell numbers, and the negated comparisons also catch
    // NaN. Non-finite origins would give no usable row number.
    if (!(tiling.c > 0) || !(tiling.e > 0) || !std::isfinite(tiling.a) || !std::isfinite(tiling.g)) return;
    for (int row = tiling.firstRow(); tiling.rowVisible(row); ++row)
        forEachRowPart(tiling, row, [this](const RowVertices& vertices) { vertices.draw(*this, GL_TRIANGLES); });
}

void BetterKaleidoscopeEffect::rotateBy(float rotation, float /*zoom*/) { spin_ += 5 * rotation; }

void BetterKaleidoscopeEffect::zoomByX(float x, float y) {
    // Each axis takes half its spread, and the floor keeps the divisors in Tiling positive.
    scaleX_ = std::max(minimumScale, scaleX_ + x / 2);
    scaleY_ = std::max(minimumScale, scaleY_ + y / 2);
}
