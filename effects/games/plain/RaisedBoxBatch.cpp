/*
 * Turns raised boxes into textured triangles and passes them on in batches. drawRaisedBox picks
 * the faces that show, addBoxFace splits each into two triangles, and addTriangles stores them
 * until the batch is full or finish sends the rest.
 */
#include "effects/games/plain/RaisedBoxBatch.h"

// The count returns to zero even when no flush_ is set, so the gathered vertices are then dropped;
// an empty batch calls nothing.
void RaisedBoxBatch::finish() {
    if (vertices_ > 0 && flush_) flush_(positions_.data(), tcoords_.data(), vertices_);
    vertices_ = 0;
}

void RaisedBoxBatch::addTriangles(const std::array<Vec3, 6>& corners, const std::array<float, 12>& tcoords) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto v = std::size_t(vertices_);
        for (std::size_t c = 0; c < 3; ++c) positions_[3 * v + c] = corners[i][c];
        tcoords_[2 * v] = tcoords[2 * i];
        tcoords_[2 * v + 1] = tcoords[2 * i + 1];
        ++vertices_;
    }
    // Checking after the append is enough: 300 vertices are exactly 50 faces of 6, so the arrays
    // fill to their last place and never past it.
    if (vertices_ >= vertexCapacity) finish();
}

void addBoxFace(RaisedBoxBatch& batch, const Vec3& corner1, const Vec3& corner2) {
    const bool depthAlongX = corner1[0] == corner2[0];
    // Corner (i, j): i picks x1 or x2, j picks y1 or y2; depth follows whichever of them the face
    // does not span.
    const auto corner = [&](int i, int j) -> Vec3 {
        const bool second = depthAlongX ? i == 1 : j == 1;
        return {i ? corner2[0] : corner1[0], j ? corner2[1] : corner1[1], second ? corner2[2] : corner1[2]};
    };
    const Vec3 topLeft = corner(0, 0), topRight = corner(1, 0), bottomLeft = corner(0, 1), bottomRight = corner(1, 1);
    const auto& t = batch.faceTcoords;
    batch.addTriangles({topLeft, topRight, bottomLeft, topRight, bottomLeft, bottomRight},
                       {t[0], t[1], t[2], t[3], t[4], t[5], t[2], t[3], t[4], t[5], t[6], t[7]});
}

void drawRaisedBox(RaisedBoxBatch& batch, const RaisedBoxBatch::Block& block) {
    using Batch = RaisedBoxBatch;
    const float x1 = block.rect.minX(), x2 = block.rect.maxX(), y1 = block.rect.minY(), y2 = block.rect.maxY();
    const float back = Batch::sideDepth;
    if (batch.faces != Batch::Faces::frontOnly) {
        const auto open = [&](Batch::Neighbour side) { return block.moving || block.openNeighbours[side]; };
        // A side shows only if the whole block lies beyond the centre line: one from x 0.2 to 0.6
        // can show its left side, one from -0.1 to 0.3 neither left nor right.
        if (x1 > 0 && open(Batch::left)) addBoxFace(batch, {x1, y1, 0}, {x1, y2, back});
        if (x2 < 0 && open(Batch::right)) addBoxFace(batch, {x2, y1, 0}, {x2, y2, back});
        if (y2 < 0 && open(Batch::below)) addBoxFace(batch, {x1, y2, 0}, {x2, y2, back});
        if (y1 > 0 && open(Batch::above)) addBoxFace(batch, {x1, y1, 0}, {x2, y1, back});
    }
    if (batch.faces != Batch::Faces::sidesOnly) addBoxFace(batch, {x1, y1, 0}, {x2, y2, 0});
}
