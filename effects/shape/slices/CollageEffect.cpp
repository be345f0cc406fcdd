/*
 * Cuts the picture into tiles, scatters them a little and lets a finger rearrange them. The tile
 * list is both the drawing order and the drag state: a touched tile moves to the end, where it is
 * drawn on top and where dragToPoint expects it. Touches and drawing share the list under one
 * lock.
 */
#include "effects/shape/slices/CollageEffect.h"

#include <GLES2/gl2.h>

#include <utility>

#include "engine/render/Numeric.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(CollageEffect, PlainEffect);

void CollageEffect::setup() {
    PlainEffect::setup();
    // Laid out before the lock is taken, so it is held only for the swap.
    auto tiles = layout([] {
        const float a = randomFloat();
        const float b = randomFloat();
        return std::pair{a, b};
    });
    std::lock_guard lock(tilesLock_);
    tiles_ = std::move(tiles);
    dragging_ = false;
}

void CollageEffect::loadMvpMatrix() {
    // Fixed extents make the view -1 to 1 both ways, the square in which layout() places the
    // tiles.
    setExtents(1, 1);
    PlainEffect::loadMvpMatrix();
}

std::vector<CollageTile> CollageEffect::tiles() const {
    std::lock_guard lock(tilesLock_);
    return tiles_;
}

void CollageEffect::setTiles(std::vector<CollageTile> tiles) {
    std::lock_guard lock(tilesLock_);
    tiles_ = std::move(tiles);
    dragging_ = false;
}

bool CollageEffect::dragging() const {
    std::lock_guard lock(tilesLock_);
    return dragging_;
}

bool CollageEffect::liftTileAt(std::vector<CollageTile>& tiles, platform::Point p) {
    for (auto it = tiles.rbegin(); it != tiles.rend(); ++it) {
        const platform::Rect& r = it->prect;
        if (p.x < r.minX() || p.x > r.maxX() || p.y < r.minY() || p.y > r.maxY()) continue;
        // Copied first, because erase ends the life of the element `it` refers to.
        const CollageTile lifted = *it;
        // The base of a reverse iterator lies one past its element, hence the step before
        // converting. Lifting B from A, B, C leaves A, C, B.
        tiles.erase(std::next(it).base());
        tiles.push_back(lifted);
        return true;
    }
    return false;
}

QuadBatch CollageEffect::pieces(const std::vector<CollageTile>& tiles) {
    QuadBatch batch;
    for (const CollageTile& tile : tiles) batch.add(tile.prect, tile.trect);
    return batch;
}

void CollageEffect::draw() {
    loadAttribs();
    QuadBatch batch;
    {
        // The lock covers only the building of the batch; the drawing then works on its own data.
        std::lock_guard lock(tilesLock_);
        batch = pieces(tiles_);
    }
    drawArrays(GL_TRIANGLES, batch.positions().data(), batch.tcoords().data(), batch.vertexCount());
}

void CollageEffect::tapAtPoint(platform::Point p) {
    std::lock_guard lock(tilesLock_);
    tapPoint_ = p;
    dragging_ = liftTileAt(tiles_, p);
}

void CollageEffect::dragToPoint(platform::Point p) {
    std::lock_guard lock(tilesLock_);
    if (dragging_ && !tiles_.empty()) {
        platform::Rect& r = tiles_.back().prect;
        r.origin.x += p.x - tapPoint_.x;
        r.origin.y += p.y - tapPoint_.y;
    }
    // Updated on every call, so the next one adds only the movement since this point.
    tapPoint_ = p;
}

std::string CollageEffect::directions() { return platform::localized("Tap and drag to move tiles."); }
