/*
 * Cuts the picture into triangulated pieces, scatters them and joins them again as they are
 * dropped beside their neighbours. Pieces keep their solved-puzzle coordinates for good and only
 * their translation changes, so two pieces fit exactly when their translations are equal. The
 * group list doubles as the stacking order: draw runs from first to last, touches search from last
 * to first, and a touched or merged group moves to the end. A touch picks a group, drags shift it,
 * and the release tries one merge.
 */
#include "effects/games/plain/JigsawPuzzleEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameStateLine.h"
#include "effects/games/plain/JigsawOutline.h"
#include "effects/games/plain/PolygonTriangulation.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(JigsawPuzzleEffect, PlainEffect);

using jigsaw::Group;
using jigsaw::JigsawPuzzlePiece;

namespace {

constexpr float puzzleHalf = 0.8f;
// A view whose aspect ratio has moved this far from the puzzle's gets a new puzzle.
constexpr float aspectChange = 1e-4f;

// A view without a size counts as square, which avoids a division by zero.
float aspectOf(platform::Size size) { return size.width > 0 && size.height > 0 ? size.height / size.width : 1; }

} // namespace

bool JigsawPuzzlePiece::adjacentTo(const JigsawPuzzlePiece& other) const {
    const bool neighbours = (nx == other.nx && std::abs(ny - other.ny) == 1) ||
                            (ny == other.ny && std::abs(nx - other.nx) == 1);
    // Translations are compared, not positions: pieces with x translations 0.30 and 0.33 are 0.03
    // from a perfect fit, wherever on the view they lie.
    return neighbours && std::fabs(transX - other.transX) < JigsawPuzzleEffect::snapDistance &&
           std::fabs(transY - other.transY) < JigsawPuzzleEffect::snapDistance;
}

void JigsawPuzzleEffect::returnToMenu() {
    std::lock_guard guard(lock_);
    // One group means solved; with no puzzle yet the count is 0 and nothing happens. doPieces
    // takes the lock again, so it has to be recursive.
    if (groups_.size() == 1) doPieces();
}

void JigsawPuzzleEffect::doPieces() {
    std::lock_guard guard(lock_);
    aspect_ = aspectOf(stableSize());
    float x = 1, y = aspect_;
    // The shorter half side is kept at 1 and the longer grows: an aspect of 0.5 gives x = 2, y =
    // 1. Tab radii are fixed numbers and rely on this.
    if (y < 1) {
        x = 1 / aspect_;
        y = 1;
    }
    const jigsaw::Edges edges = jigsaw::Edges::random();
    // The corner of the full view's crop with the larger u and v: the solved puzzle shows the
    // picture as the whole view would, shrunk to the puzzle.
    float crop[8];
    getTextureCoords(crop, aspect_, 1);
    const float ku = crop[6], kv = crop[7];
    groups_.clear();
    dragGroup_.reset();
    for (int c = 0; c < jigsaw::columns; ++c)
        for (int r = 0; r < jigsaw::rows; ++r) {
            auto piece = std::make_unique<JigsawPuzzlePiece>();
            std::vector<platform::Point> triangles;
            triangulatePolygon(jigsaw::pieceOutline(edges, c, r, x, y), triangles);
            for (const platform::Point& p : triangles) {
                piece->triangles.insert(piece->triangles.end(), {p.x, p.y});
                // Home position 0 samples the picture's middle and the puzzle's outer edge, 0.8 x,
                // samples ku. The mapping uses home coordinates, so a piece keeps its part of the
                // picture wherever it is dragged.
                piece->tcoords.push_back(0.5f + (ku - 0.5f) * p.x / (puzzleHalf * x));
                piece->tcoords.push_back(0.5f + (kv - 0.5f) * p.y / (puzzleHalf * y));
            }
            piece->nx = c;
            piece->ny = r;
            piece->rect = jigsaw::cellRect(c, r, x, y);
            // Picks where the cell's centre lands within the puzzle's area, then subtracts its
            // home. For a centre at 0.64 and x = 1, a random 0 gives -0.8 - 0.64 = -1.44, which
            // puts the centre at -0.8.
            piece->transX = randomFloat() * 2 * puzzleHalf * x - puzzleHalf * x - piece->rect.midX();
            piece->transY = randomFloat() * 2 * puzzleHalf * y - puzzleHalf * y - piece->rect.midY();
            auto group = std::make_shared<Group>();
            group->push_back(std::move(piece));
            groups_.push_back(std::move(group));
        }
}

void JigsawPuzzleEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    std::lock_guard guard(lock_);
    if (groups_.empty() || std::fabs(aspectOf(stableSize()) - aspect_) > aspectChange) doPieces();
    float lastX = 0, lastY = 0;
    for (const auto& group : groups_)
        for (const auto& piece : *group) {
            // Translations add up in the matrix, so each piece moves by the difference from the
            // one before.
            translateX(piece->transX - lastX, piece->transY - lastY);
            lastX = piece->transX;
            lastY = piece->transY;
            drawArrays(GL_TRIANGLES, piece->triangles.data(), piece->tcoords.data(),
                       int(piece->triangles.size() / 2));
        }
}

void JigsawPuzzleEffect::raise(const std::shared_ptr<Group>& group) {
    auto at = std::find(groups_.begin(), groups_.end(), group);
    if (at == groups_.end()) return;
    // Moves the group to the end, on top of the others, and keeps the order of the rest.
    std::rotate(at, at + 1, groups_.end());
}

void JigsawPuzzleEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    std::lock_guard guard(lock_);
    // Backwards, so that the topmost piece under the finger wins where pieces overlap.
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group)
        for (const auto& piece : **group) {
            // The touch is taken back to home coordinates, since rect stays there however far the
            // piece has moved.
            if (!piece->rect.contains(platform::Point{point.x - piece->transX, point.y - piece->transY})) continue;
            dragPoint_ = point;
            dragGroup_ = *group;
            raise(dragGroup_);
            return;
        }
}

void JigsawPuzzleEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (!dragGroup_) return;
    for (const auto& piece : *dragGroup_) {
        piece->transX += point.x - dragPoint_.x;
        piece->transY += point.y - dragPoint_.y;
    }
    dragPoint_ = point;
}

void JigsawPuzzleEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    auto dragged = std::move(dragGroup_);
    dragGroup_.reset();
    if (!dragged) return;
    for (const auto& listed : groups_) {
        // Held apart from the list, which the merge erases from.
        const std::shared_ptr<Group> group = listed;
        if (group == dragged) continue;
        const bool touches = std::any_of(group->begin(), group->end(), [&](const auto& resting) {
            return std::any_of(dragged->begin(), dragged->end(),
                               [&](const auto& moving) { return resting->adjacentTo(*moving); });
        });
        if (!touches) continue;
        // Moving the pieces leaves null pointers in the dragged group, so it must leave the list
        // before anything walks the groups again. The loop may not continue after the erase
        // either; hence one merge a drop.
        for (auto& piece : *dragged) group->push_back(std::move(piece));
        std::erase(groups_, dragged);
        raise(group);
        // The resting group snaps onto the dropped one.
        const float x = group->back()->transX, y = group->back()->transY;
        for (const auto& piece : *group) {
            piece->transX = x;
            piece->transY = y;
        }
        return;
    }
}

std::size_t JigsawPuzzleEffect::groupCount() const {
    std::lock_guard guard(lock_);
    return groups_.size();
}

// Takes no lock itself; callers hold it. Merging moves the owning pointers and not the pieces, so
// a result stays valid until doPieces clears the groups.
JigsawPuzzlePiece* JigsawPuzzleEffect::findPiece(int column, int row) const {
    for (const auto& group : groups_)
        for (const auto& piece : *group)
            if (piece->nx == column && piece->ny == row) return piece.get();
    return nullptr;
}

const JigsawPuzzlePiece* JigsawPuzzleEffect::piece(int column, int row) const {
    std::lock_guard guard(lock_);
    return findPiece(column, row);
}

void JigsawPuzzleEffect::placeGroupOf(int column, int row, float transX, float transY) {
    std::lock_guard guard(lock_);
    for (const auto& group : groups_) {
        const bool holds = std::any_of(group->begin(), group->end(), [&](const auto& piece) {
            return piece->nx == column && piece->ny == row;
        });
        if (!holds) continue;
        for (const auto& piece : *group) {
            piece->transX = transX;
            piece->transY = transY;
        }
    }
}

std::string JigsawPuzzleEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    std::size_t largest = 0;
    for (const auto& group : groups_) largest = std::max(largest, group->size());
    // Every piece's translation, in column-major grid order.
    std::vector<float> translations;
    for (int c = 0; c < jigsaw::columns; ++c)
        for (int r = 0; r < jigsaw::rows; ++r)
            if (const JigsawPuzzlePiece* p = findPiece(c, r)) translations.insert(translations.end(), {p->transX, p->transY});
    return GameStateLine()
        .number("groups", int(groups_.size()))
        .number("largest", int(largest))
        .flag("dragging", dragGroup_ != nullptr)
        .decimals("pieces", translations)
        .text();
}
