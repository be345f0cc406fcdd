#pragma once

#include "engine/effect/PlainEffect.h"

struct VertexList;

// The view filled with a hexagonal lattice of small discs, each showing the central circle of the
// picture (radius one effect unit) in miniature. Dragging moves the lattice, a fling sets it
// gliding, a pinch sizes the discs (never below 0.11, no upper bound).
class CirclesEffect : public PlainEffect {
public:
    static constexpr float minimumScale = 0.11f;

    // 16 while the single-precision `scale` exceeds 0.3 compared in double precision (so the
    // starting 0.3, held as 0.30000001, has 16), else 8.
    static int segmentsFor(float scale);
    // The disc template and the lattice of one frame, appended to two 2-component lists as one
    // triangle strip (degenerate joins between discs).
    static void buildLattice(float scale, platform::Point offset, float maxX, float maxY, VertexList& positions,
                             VertexList& tcoords);

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    void rotateBy(float rotation, float zoom) override;
    bool needInterFrames() override { return true; }

    float scale() const { return scale_; }
    platform::Point offset() const { return offset_; }
    float vx() const { return vx_; }
    float vy() const { return vy_; }

private:
    float scale_ = 0.3f;
    float vx_ = 0, vy_ = 0;
    platform::Point offset_;
    bool dragging_ = false;
};
