#pragma once

#include <vector>

#include "engine/effect/PlainEffect.h"

// The picture repeated over a lattice of equilateral triangles, reflected across every shared
// edge: the triangle whose centroid is `origin` shows the picture unchanged (the template) and
// every other shows it mirrored. A tap moves the origin, a pinch sizes the triangles (never below
// 0.11); rotating changes nothing on screen.
//
// Drawn in the effect units shifted by (maxX, maxY), 0 .. 2 maxX by 0 .. 2 maxY (its own
// projection), so a position divided by the area's size is its picture coordinate.
class KaleidoscopeEffect : public PlainEffect {
public:
    static constexpr float minimumScale = 0.11f;

    // The triangle lattice of one frame. Lattice point (row m, column n) lies on row m's lower
    // line at (h - m f + n c, o - m l); row m's upper line is row m - 1's lower line.
    struct Lattice {
        float side = 0;     // c
        float halfSide = 0; // f
        float height = 0;   // l
        float h = 0, o = 0; // the template's lower left corner
        float width = 0, areaHeight = 0;

        static Lattice make(platform::Point origin, float scale, float maxX, float maxY);
        // Which template corner (0, 1 or 2) the lattice point shows; any row and column.
        static int label(int m, int n);
        platform::Point point(int m, int n) const;
        platform::Point templateCorner(int label) const;
        platform::Point pictureCoordinateOf(platform::Point shifted) const;
        int firstRow() const;
        bool rowVisible(int m) const;
        int firstColumn(int m) const;
    };

    // Row m as one triangle strip (positions in shifted units, picture coordinates), replacing
    // the arrays' contents: as far right as the area reaches, however wide it is.
    static void buildRow(const Lattice& lattice, int m, std::vector<float>& positions, std::vector<float>& tcoords);

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { origin_ = point; }
    void rotateBy(float rotation, float zoom) override;

    platform::Point origin() const { return origin_; }
    float scale() const { return scale_; }
    float spin() const { return spin_; }

private:
    platform::Point origin_;
    float scale_ = 1.152f;
    float kMaxX_ = 0, kMaxY_ = 0;
    float spin_ = 0;
    // Kept between frames so that rows are built without allocating.
    std::vector<float> rowPositions_, rowTcoords_;
};
