/*
 * Runs a sliding puzzle in which a slot points at the tile lying in it and a tile holds its slot's
 * number, with one slot left empty. The shuffle and the player's drag share one path: prepareMove
 * picks the tile and its range, doTileAnimation slides it to an end, and the slots change only
 * once it has reached the gap. draw advances the slide, starts the next shuffle move and then
 * draws the tiles. setup must run first, as it builds both arrays. The lock is recursive because
 * locked methods call one another.
 */
#include "effects/games/plain/FifteenEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameStateLine.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(FifteenEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return FifteenEffect::multiEffectList(); }));

using fifteen::FifteenSlot;
using fifteen::FifteenTile;

namespace {

// A finishing step reaches either end of any move at once.
constexpr float finishingStep = 10;
constexpr float samePlace = 0.001f;
// The shuffle draws until a move is usable; one always is, so this only bounds a broken board.
constexpr int shuffleTries = 1000;

} // namespace

EffectList FifteenEffect::multiEffectList() {
    EffectList list;
    for (int width : {4, 5, 6}) list.push_back(std::make_shared<FifteenEffect>(width));
    return list;
}

// Slots count from the lower left, row by row. For width 4 the gap starts at slot 3, the lower
// right corner, and slot 5 gets u = v = 0.25 and its origin at -0.5 + 0.01 = -0.49 both ways.
void FifteenEffect::setup() {
    PlainEffect::setup();
    std::lock_guard guard(lock_);
    slotCount_ = width_ * width_;
    emptySlot_ = width_ - 1;
    // Sized in full before addresses are taken: growing the array later would leave the pointers
    // in the slots dangling.
    tiles_.assign(std::size_t(slotCount_ - 1), {});
    slots_.assign(std::size_t(slotCount_), {});
    const float w = float(width_);
    std::size_t next = 0;
    for (int slot = 0; slot < slotCount_; ++slot) {
        const float u = float(slot % width_) / w, v = float(slot / width_) / w;
        FifteenSlot& place = slots_[std::size_t(slot)];
        place.origin = {2 * u - 1 + inset, 2 * v - 1 + inset};
        if (slot == emptySlot_) continue;
        FifteenTile& tile = tiles_[next++];
        tile.trect = platform::Rect::make(u, v, 1 / w, 1 / w);
        tile.prect = platform::Rect::make(place.origin.x, place.origin.y, tileSide(), tileSide());
        tile.slotIndex = slot;
        place.tile = &tile;
    }
    dragTile_ = lastTileShuffled_ = nullptr;
    animatingTile_ = false;
    shuffling_ = true;
}

void FifteenEffect::returnToMenu() {
    std::lock_guard guard(lock_);
    shuffling_ = true;
}

void FifteenEffect::loadMvpMatrix() {
    setExtents(1, 1);
    PlainEffect::loadMvpMatrix();
}

float FifteenEffect::movingCoordinate() const {
    return dragHorizontal_ ? dragTile_->prect.origin.x : dragTile_->prect.origin.y;
}

void FifteenEffect::setMovingCoordinate(float value) {
    (dragHorizontal_ ? dragTile_->prect.origin.x : dragTile_->prect.origin.y) = value;
}

// The range runs between the tile's present place and the gap, lower end first, so the same
// clamping serves moves in both directions.
void FifteenEffect::prepareMove(FifteenTile& tile, bool horizontal) {
    dragTile_ = &tile;
    dragHorizontal_ = horizontal;
    const float p = movingCoordinate();
    const platform::Point gap = slots_[std::size_t(emptySlot_)].origin;
    const float g = horizontal ? gap.x : gap.y;
    dragMin_ = std::min(p, g);
    dragMax_ = std::max(p, g);
}

void FifteenEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    std::lock_guard guard(lock_);
    // The running slide is finished before shuffling_ is cleared: doTileAnimation follows
    // shuffleDir_ only while that flag is set, and a shuffled tile short of half way would
    // otherwise go back.
    if (animatingTile_) {
        doTileAnimation(true);
        shuffling_ = false;
    }
    // Stays null unless the touch finds a tile beside the gap, so the drags and the release that
    // follow do nothing.
    dragTile_ = nullptr;
    tapPoint_ = point;
    for (FifteenTile& tile : tiles_) {
        if (!tile.prect.contains(point)) continue;
        const int slot = tile.slotIndex;
        // Neighbouring numbers may lie in different rows: with width 4, slots 3 and 4 are at
        // opposite ends of rows 0 and 1.
        const bool sameRow = slot / width_ == emptySlot_ / width_;
        if (std::abs(slot - emptySlot_) == 1 && sameRow) prepareMove(tile, true);
        else if (std::abs(slot - emptySlot_) == width_) prepareMove(tile, false);
        return;
    }
}

void FifteenEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (!dragTile_) return;
    const float change = dragHorizontal_ ? point.x - tapPoint_.x : point.y - tapPoint_.y;
    setMovingCoordinate(std::clamp(movingCoordinate() + change, dragMin_, dragMax_));
    // Each call adds only the change since the last one, so after a push past an end the tile
    // follows as soon as the finger turns back.
    tapPoint_ = point;
}

void FifteenEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    if (dragTile_) animatingTile_ = true;
}

void FifteenEffect::doTileAnimation(bool finish) {
    std::lock_guard guard(lock_);
    if (!animatingTile_ || !dragTile_) return;
    float c = movingCoordinate();
    // A released tile goes into the gap once past half way, else back.
    const float direction = shuffling_ ? shuffleDir_ : (c >= (dragMin_ + dragMax_) / 2 ? 1.0f : -1.0f);
    c += direction * (finish ? finishingStep : slideSpeed * dt());
    bool ended = false;
    if (c < dragMin_) {
        c = dragMin_;
        ended = true;
    } else if (c > dragMax_) {
        c = dragMax_;
        ended = true;
    }
    setMovingCoordinate(c);
    if (!ended) return;
    animatingTile_ = false;
    const platform::Point gap = slots_[std::size_t(emptySlot_)].origin;
    const platform::Point at = dragTile_->prect.origin;
    // Only a tile that reached the gap changes slots; one that slid back keeps its slot, and the
    // gap stays where it was.
    if (std::hypot(at.x - gap.x, at.y - gap.y) >= samePlace) return;
    const int oldSlot = dragTile_->slotIndex;
    slots_[std::size_t(emptySlot_)].tile = dragTile_;
    slots_[std::size_t(oldSlot)].tile = nullptr;
    dragTile_->slotIndex = emptySlot_;
    emptySlot_ = oldSlot;
}

// Starts one random move of a neighbour into the gap, but not of the tile moved last, which would
// merely undo the previous step. The gap has at least two neighbours, so another is there to take.
void FifteenEffect::doShuffle() {
    std::lock_guard guard(lock_);
    if (animatingTile_) return;
    for (int attempt = 0; attempt < shuffleTries; ++attempt) {
        const int d = randomNext() % 4;
        const bool horizontal = d < 2;
        const int candidate = d == 0 ? emptySlot_ - 1 : d == 1 ? emptySlot_ + 1 : d == 2 ? emptySlot_ - width_
                                                                                       : emptySlot_ + width_;
        if (candidate < 0 || candidate >= slotCount_) continue;
        if (horizontal && candidate / width_ != emptySlot_ / width_) continue;
        FifteenTile* tile = slots_[std::size_t(candidate)].tile;
        if (!tile || tile == lastTileShuffled_) continue;
        lastTileShuffled_ = tile;
        prepareMove(*tile, horizontal);
        shuffleDir_ = movingCoordinate() == dragMin_ ? 1.0f : -1.0f;
        animatingTile_ = true;
        return;
    }
}

void FifteenEffect::draw() {
    {
        std::lock_guard guard(lock_);
        // A slide that ends here lets doShuffle start the next one in the same frame, so the
        // shuffle runs on without a pause.
        if (animatingTile_) doTileAnimation(false);
        if (shuffling_) doShuffle();
    }
    if (!shader()) return;
    loadAttribs();
    std::lock_guard guard(lock_);
    for (const FifteenTile& tile : tiles_) {
        const platform::Rect& p = tile.prect;
        const platform::Rect& q = tile.trect;
        const float corners[8] = {p.minX(), p.minY(), p.maxX(), p.minY(), p.minX(), p.maxY(), p.maxX(), p.maxY()};
        const float tcoords[8] = {q.minX(), q.minY(), q.maxX(), q.minY(), q.minX(), q.maxY(), q.maxX(), q.maxY()};
        drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
    }
}

// Rounding absorbs the float error of u times the width. In width 4 a tile cut at (0.25, 0.5) has
// the home 1 + 4 * 2 = 9.
int FifteenEffect::homeOf(const FifteenTile& tile) const {
    const float w = float(width_);
    return int(std::lround(tile.trect.origin.x * w)) + width_ * int(std::lround(tile.trect.origin.y * w));
}

std::vector<int> FifteenEffect::arrangement() const {
    std::lock_guard guard(lock_);
    std::vector<int> homes;
    for (const FifteenSlot& slot : slots_) homes.push_back(slot.tile ? homeOf(*slot.tile) : -1);
    return homes;
}

int FifteenEffect::lastShuffledHome() const {
    std::lock_guard guard(lock_);
    return lastTileShuffled_ ? homeOf(*lastTileShuffled_) : -1;
}

std::string FifteenEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    return GameStateLine()
        .number("width", width_)
        .number("gap", emptySlot_)
        .flag("shuffling", shuffling_)
        .flag("animating", animatingTile_)
        .list("slots", arrangement())
        .text();
}
