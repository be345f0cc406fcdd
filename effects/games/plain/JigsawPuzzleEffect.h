#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/effect/PlainEffect.h"

namespace jigsaw {

class JigsawPuzzlePiece {
public:
    // The piece's triangles (three points a triangle, as x, y pairs) in home coordinates, where it
    // lies in the solved puzzle, and a picture coordinate for each of their points.
    std::vector<float> triangles;
    std::vector<float> tcoords;
    // The translation from home; equal for every piece of a group.
    float transX = 0, transY = 0;
    int nx = 0, ny = 0;
    // The home cell without tabs: where a touch picks the piece.
    platform::Rect rect;

    // A grid neighbour whose translation differs by less than the snapping distance on each axis.
    bool adjacentTo(const JigsawPuzzlePiece& other) const;
};

using Group = std::vector<std::unique_ptr<JigsawPuzzlePiece>>;

} // namespace jigsaw

// The jigsaw: the live picture cut into 5 x 6 pieces with round tabs and sockets, scattered over
// the view. A dragged piece moves with its group; dropped close enough to its place beside a
// neighbour, its group snaps onto the neighbour's and they move as one from then on. A solved
// puzzle (one group) is replaced when the effect is left; a new aspect ratio starts a new one.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// the groups and translations are also changed and drawn under the puzzle's own lock.
class JigsawPuzzleEffect : public PlainEffect {
public:
    // Translations closer than this on both axes snap.
    static constexpr float snapDistance = 0.05f;

    void returnToMenu() override;
    void doPieces();
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool drawBehindToolbar() override { return false; }
    std::string stateDescription() const override;

    std::size_t groupCount() const;
    // The piece of a column and row, nullptr before the first puzzle.
    const jigsaw::JigsawPuzzlePiece* piece(int column, int row) const;
    // Moves the piece's whole group to a translation.
    void placeGroupOf(int column, int row, float transX, float transY);
    bool dragging() const { return dragGroup_ != nullptr; }
    float aspect() const { return aspect_; }

private:
    jigsaw::JigsawPuzzlePiece* findPiece(int column, int row) const;
    void raise(const std::shared_ptr<jigsaw::Group>& group);

    std::vector<std::shared_ptr<jigsaw::Group>> groups_;
    std::shared_ptr<jigsaw::Group> dragGroup_;
    platform::Point dragPoint_;
    float aspect_ = 0;
    mutable std::recursive_mutex lock_;
};
