#pragma once

#include <array>
#include <functional>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

// Picture blocks standing out of the board towards the viewer, in model units with y down the
// screen: the front face at depth 0 and, where a block is moving or has an open side, a side face
// reaching back to depth -0.55 on the edge that faces away from the view's centre lines (the only
// sides the perspective shows). Faces gather in a batch that goes out as GL triangles of 100 at
// a time; nothing is allocated per frame.
struct RaisedBoxBatch {
    static constexpr int triangleCapacity = 100;
    static constexpr int vertexCapacity = 3 * triangleCapacity;
    static constexpr float sideDepth = -0.55f;
    enum class Faces { frontAndSides, frontOnly, sidesOnly };

    // What is drawn next: the block, whether it moves, and whether each neighbour (above, left,
    // right, below on screen) is open.
    struct Block {
        platform::Rect rect;
        bool moving = false;
        std::array<bool, 4> openNeighbours{};
    };
    enum Neighbour { above = 0, left = 1, right = 2, below = 3 };

    // Hands the gathered triangles on (positions x, y, z; texture pairs) to be drawn.
    using Flush = std::function<void(const float* positions, const float* tcoords, int vertexCount)>;

    explicit RaisedBoxBatch(Flush flush) : flush_(std::move(flush)) {}
    ~RaisedBoxBatch() { finish(); }
    RaisedBoxBatch(const RaisedBoxBatch&) = delete;
    RaisedBoxBatch& operator=(const RaisedBoxBatch&) = delete;

    // Draws what is gathered.
    void finish();

    // The texture pairs of the faces added next, for the corners top left, top right, bottom left,
    // bottom right of each face.
    std::array<float, 8> faceTcoords{0, 0, 1, 0, 0, 1, 1, 1};
    Faces faces = Faces::frontAndSides;
    int vertexCount() const { return vertices_; }

    // Six vertices; the batch goes out once it holds 100 triangles.
    void addTriangles(const std::array<Vec3, 6>& corners, const std::array<float, 12>& tcoords);

private:

    Flush flush_;
    std::array<float, 3 * vertexCapacity> positions_{};
    std::array<float, 2 * vertexCapacity> tcoords_{};
    int vertices_ = 0;
};

// Whether a side face shows beside the neighbour: none there, or one whose block leaves the side
// open (each game's cell says when through leavesSideOpen: moving, shrinking, empty).
template <class Cell>
bool isOpenNeighbour(const Cell* neighbour) {
    return !neighbour || neighbour->leavesSideOpen();
}

// The rectangle between two corners as two triangles, its texture the batch's four pairs laid on
// (x1, y1), (x2, y1), (x1, y2), (x2, y2). A side face has one coordinate equal at both corners; depth
// then runs along the other edge.
void addBoxFace(RaisedBoxBatch& batch, const Vec3& corner1, const Vec3& corner2);

// The block's faces as the batch's `faces` asks: the side faces that show, then the front.
void drawRaisedBox(RaisedBoxBatch& batch, const RaisedBoxBatch::Block& block);
