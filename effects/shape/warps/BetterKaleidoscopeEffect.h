#pragma once

#include <array>

#include "effects/shape/warps/MeshVertices.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// The picture tiled over a lattice of cells (parallelograms of two triangles, rectangles or
// squares) with reflections and turns that alternate by row and cell, in seven patterns (`type`).
// A tap moves the origin of all seven variants; a two-finger spread widens or heightens the shown
// one's cells (never below 0.11); rotating changes nothing on screen.
//
// Drawn in effect units shifted by (maxX, maxY), as KaleidoscopeEffect.
class BetterKaleidoscopeEffect : public StandardEffect {
public:
    static constexpr float minimumScale = 0.11f;
    static constexpr int cellsPerDraw = 100;
    using Corners = std::array<platform::Point, 4>;
    // For each corner of a cell, the template corner it shows.
    using Assignment = std::array<int, 4>;

    // The cells of one frame: row F has its origin at (a - f F, g - e F); cell K of it has the
    // corners V0 = origin + (K c, 0), V1 = V0 + (f, e), V2 = V0 + (c, 0), V3 = V0 + (c + f, e).
    struct Tiling {
        int type = 0;
        float c = 0, e = 0, f = 0;
        float a = 0, g = 0;
        float width = 0, height = 0;
        Corners templateCorners{};

        static Tiling make(int type, platform::Point origin, float scaleX, float scaleY, float maxX, float maxY);
        platform::Point rowOrigin(int row) const;
        int firstRow() const;
        bool rowVisible(int row) const;
        int firstCell(int row) const;
        Corners cell(int row, int k) const;
        // Any row and cell, negative ones by their lowest bit.
        Assignment assignment(int row, int k) const;
        platform::Point pictureCoordinateOf(platform::Point shifted) const {
            return {shifted.x / width, shifted.y / height};
        }
    };
    using RowVertices = MeshVertices<6 * cellsPerDraw>;

    BetterKaleidoscopeEffect() = default;
    explicit BetterKaleidoscopeEffect(int type) : type_(type) {}
    // Types 5, 0, 2, 1, 3, 4, 6.
    static EffectList multiEffectList();
    // Row `row` as independent triangles, six vertices a cell, handed to draw(vertices) each time
    // the array is full and once at the end: a row longer than the array is drawn in parts.
    template <class Draw>
    static void forEachRowPart(const Tiling& tiling, int row, const Draw& draw);

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { origin_ = point; }
    void rotateBy(float rotation, float zoom) override;
    void zoomByX(float x, float y) override;

    int type() const { return type_; }
    platform::Point origin() const { return origin_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

private:
    static void addCell(RowVertices& vertices, const Tiling& tiling, int row, int k);

    platform::Point origin_;
    float scaleX_ = 0.3456f, scaleY_ = 0.3456f;
    int type_ = 0;
    float kMaxX_ = 0, kMaxY_ = 0;
    float spin_ = 0;
};

template <class Draw>
void BetterKaleidoscopeEffect::forEachRowPart(const Tiling& tiling, int row, const Draw& draw) {
    RowVertices vertices;
    const int first = tiling.firstCell(row);
    // Each cell moves one width to the right, so the row ends after about width / c cells.
    const int cells = static_cast<int>(tiling.width / tiling.c) + 8;
    for (int k = first; k < first + cells; ++k) {
        if (k > first && tiling.cell(row, k - 1)[2].x > tiling.width) break;
        if (vertices.count + 6 > RowVertices::capacity) {
            draw(vertices);
            vertices.count = 0;
        }
        addCell(vertices, tiling, row, k);
    }
    if (vertices.count > 0) draw(vertices);
}
