/*
 * Runs a sliding puzzle of ring segments: a tile next to the gap slides inward or outward into it,
 * and a whole ring can be turned. The slices of slots and tiles change at once when a move starts,
 * and the picture then catches up through an angle offset per ring or a blended slice. Touches
 * lead to moveTile or moveCircle, and shuffle uses the same two until a tap stops it. draw
 * advances the animations before it draws the tiles. Methods that hold lock_ call others that take
 * it again, so it must be recursive.
 */
#include "effects/games/plain/RadialFifteenEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RadialFifteenEffect, PlainEffect);

using radialfifteen::RadialSlice;
using radialfifteen::RadialSlot;
using radialfifteen::RadialTile;

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float quarter = pi / 2;
// Steps round the black ring and along each tile, full screen and in a menu cell.
constexpr int ringStepsFull = 100, ringStepsSmall = 40;
constexpr int tileStepsFull = 25, tileStepsSmall = 10;

// Brings an angle into the range from 0 up to, but not including, a full turn: -pi/2 becomes
// 3pi/2. The last test catches a tiny negative angle whose sum with the turn rounds to the full
// turn itself.
float wrapAngle(float angle) {
    const float turn = 2 * pi;
    float wrapped = angle - turn * std::floor(angle / turn);
    if (wrapped >= turn) wrapped -= turn;
    return wrapped;
}

// Ring and sector come from keep, so tileAt already finds a sliding tile at its destination. The
// angles are blended without regard to wrapping, which works because a slide stays within one
// sector.
RadialSlice lerpSlice(const RadialSlice& a, const RadialSlice& b, float f, const RadialSlice& keep) {
    RadialSlice s = keep;
    s.r1 = lerpFloat(a.r1, b.r1, f);
    s.r2 = lerpFloat(a.r2, b.r2, f);
    s.ang1start = lerpFloat(a.ang1start, b.ang1start, f);
    s.ang1end = lerpFloat(a.ang1end, b.ang1end, f);
    s.ang2start = lerpFloat(a.ang2start, b.ang2start, f);
    s.ang2end = lerpFloat(a.ang2end, b.ang2end, f);
    return s;
}

void turnSlice(RadialSlice& slice, int q) {
    const float by = float(q) * quarter;
    for (float* angle : {&slice.ang1start, &slice.ang1end, &slice.ang2start, &slice.ang2end})
        *angle = wrapAngle(*angle + by);
    slice.ti = positiveModulo(slice.ti + q, RadialFifteenEffect::sectorCount);
}

} // namespace

int RadialFifteenEffect::quarterTurnsForOffset(float offset) {
    return positiveModulo(int(std::lround(offset / quarter)), sectorCount);
}

RadialSlice RadialFifteenEffect::sliceFor(int ring, int sector) {
    RadialSlice s;
    s.r1 = innerRadius + float(ring) * radiusStep + margin;
    s.r2 = innerRadius + float(ring + 1) * radiusStep - margin;
    // Dividing the margin by the radius turns it into an angle, so the space beside a tile is
    // equally wide at both arcs. It also keeps the last sector's end short of a full turn, where
    // it would wrap to 0 and make drawTile sweep backwards.
    s.ang1start = wrapAngle(float(sector) * quarter + margin / s.r1);
    s.ang1end = wrapAngle(float(sector + 1) * quarter - margin / s.r1);
    s.ang2start = wrapAngle(float(sector) * quarter + margin / s.r2);
    s.ang2end = wrapAngle(float(sector + 1) * quarter - margin / s.r2);
    s.ri = ring;
    s.ti = sector;
    return s;
}

void RadialFifteenEffect::setup() {
    PlainEffect::setup();
    std::lock_guard guard(lock_);
    clearShader_ = Shader::plainColorShader();
    for (int k = 0; k < slotCount; ++k) {
        RadialSlot& slot = slots_[std::size_t(k)];
        slot.pslice = sliceFor(k / sectorCount, k % sectorCount);
        slot.tile = nullptr;
        if (k == slotCount - 1) continue;
        RadialTile& tile = tiles_[std::size_t(k)];
        // tslice stays the tile's piece of the picture from here on; pslice follows its moves.
        tile.tslice = tile.pslice = slot.pslice;
        tile.slotIndex = k;
        slot.tile = &tile;
    }
    emptySlot_ = slotCount - 1;
    circleOffsets_.fill(0);
    dragTile_ = nullptr;
    animatingCircle_ = animatingTile_ = draggingCircle_ = autoMoveCircle_ = false;
    shuffling_ = true;
}

void RadialFifteenEffect::returnToMenu() {
    std::lock_guard guard(lock_);
    shuffling_ = true;
}

RadialTile* RadialFifteenEffect::tileAt(int ring, int sector) {
    for (RadialTile& tile : tiles_)
        if (tile.pslice.ri == ring && tile.pslice.ti == sector) return &tile;
    return nullptr;
}

// Swaps tile and gap at once and leaves the slide to stepAnimations. Afterwards oldSlot_ is the
// slot the tile now fills and emptySlot_ the one it left: with the gap in slot 11 and the tile in
// slot 7, they end as 11 and 7. Callers pick a tile beside the gap in the same sector.
void RadialFifteenEffect::moveTile(RadialTile& tile) {
    std::lock_guard guard(lock_);
    RadialSlot& target = slots_[std::size_t(emptySlot_)];
    target.tile = &tile;
    tile.pslice = target.pslice;
    oldSlot_ = emptySlot_;
    emptySlot_ = tile.slotIndex;
    slots_[std::size_t(emptySlot_)].tile = nullptr;
    tile.slotIndex = oldSlot_;
    dragTile_ = &tile;
    animatingTile_ = true;
    animationStart_ = t();
}

// Turns the slots along with the tiles, so slot indices and the gap stay valid, and takes the same
// turn off the offset so that nothing jumps on screen. The remainder leaves the shortest way to
// rest: an offset of -1.7 with q 3 gives -6.41, then -0.13.
void RadialFifteenEffect::moveCircle(int q) {
    std::lock_guard guard(lock_);
    float& offset = circleOffsets_[std::size_t(dragCircle_)];
    offset = std::remainder(offset - float(q) * quarter, 2 * pi);
    for (RadialTile& tile : tiles_)
        if (tile.pslice.ri == dragCircle_) turnSlice(tile.pslice, q);
    for (RadialSlot& slot : slots_)
        if (slot.pslice.ri == dragCircle_) turnSlice(slot.pslice, q);
    animatingCircle_ = true;
}

void RadialFifteenEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    std::lock_guard guard(lock_);
    // Running animations are finished first, so the touch meets slices at rest. No move is lost,
    // since the slots changed when it began.
    if (animatingCircle_) {
        circleOffsets_[std::size_t(dragCircle_)] = 0;
        animatingCircle_ = false;
    }
    if (animatingTile_ && dragTile_) {
        dragTile_->pslice = slots_[std::size_t(oldSlot_)].pslice;
        animatingTile_ = false;
    }
    shuffling_ = false;
    const float d = std::hypot(point.x, point.y) - innerRadius;
    if (d < 0) return;
    const int ring = int(std::floor(d / radiusStep));
    if (ring >= ringCount) return;
    const float angle = wrapAngle(std::atan2(point.y, point.x));
    dragAngle_ = angle;
    // Rounding can make an angle just below a full turn divide to sectorCount, hence the limit.
    const int sector = std::min(int(std::floor(angle / quarter)), sectorCount - 1);
    const RadialSlice& gap = slots_[std::size_t(emptySlot_)].pslice;
    RadialTile* tile = tileAt(ring, sector);
    // Touching the gap itself gives no tile; that, or a tile that cannot slide, takes hold of the
    // ring instead.
    if (tile && gap.ti == sector && std::abs(gap.ri - ring) == 1) {
        moveTile(*tile);
        return;
    }
    draggingCircle_ = true;
    dragCircle_ = ring;
}

void RadialFifteenEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (!draggingCircle_) return;
    // The tap stored an angle from 0 to 2pi, but atan2 gives -pi to pi: after a touch at 3pi/2 the
    // first drag reads -pi/2 and adds -2pi, which the sines and cosines in drawTile do not show.
    const float angle = std::atan2(point.y, point.x);
    // A jump between the two ranges of angles adds whole turns, which the release takes out.
    circleOffsets_[std::size_t(dragCircle_)] += angle - dragAngle_;
    dragAngle_ = angle;
}

void RadialFifteenEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    draggingCircle_ = false;
    moveCircle(quarterTurnsForOffset(circleOffsets_[std::size_t(dragCircle_)]));
}

// Alternates a ring turn with a slide. Both are moves a player can make, so the puzzle stays
// solvable.
void RadialFifteenEffect::shuffle() {
    std::lock_guard guard(lock_);
    autoMoveCircle_ = !autoMoveCircle_;
    if (autoMoveCircle_) {
        dragCircle_ = randomNext() % ringCount;
        moveCircle(randomNext() % 3 + 1);
        return;
    }
    const RadialSlice& gap = slots_[std::size_t(emptySlot_)].pslice;
    // A gap in ring 0 or 2 has only ring 1 beside it; from ring 1 chance picks a side.
    int ring = 1;
    if (gap.ri == 1) ring = randomNext() % 2 == 0 ? 2 : 0;
    if (RadialTile* tile = tileAt(ring, gap.ti)) moveTile(*tile);
}

// The caller must hold lock_, as draw does.
void RadialFifteenEffect::stepAnimations() {
    if (animatingCircle_) {
        float& offset = circleOffsets_[std::size_t(dragCircle_)];
        const float step = restSpeed * dt();
        // Within one step of rest the offset becomes 0, as a full step would overshoot and swing
        // to and fro.
        if (std::fabs(offset) < step) {
            offset = 0;
            animatingCircle_ = false;
        } else {
            offset -= offset > 0 ? step : -step;
        }
    }
    if (animatingTile_ && dragTile_) {
        float f = (t() - animationStart_) / tileSeconds;
        if (f > 1) {
            f = 1;
            animatingTile_ = false;
        }
        // Blends from the slot just left to the one now filled, so f 1 puts the tile exactly in
        // place.
        dragTile_->pslice = lerpSlice(slots_[std::size_t(emptySlot_)].pslice, slots_[std::size_t(oldSlot_)].pslice, f,
                                      dragTile_->pslice);
    }
}

void RadialFifteenEffect::drawBlackRing() {
    if (!clearShader_) return;
    loadAttribsForShader(*clearShader_);
    setConstantColor(*clearShader_, 0, 0, 0);
    const int steps = fullScreen() ? ringStepsFull : ringStepsSmall;
    const float inner = innerRadius - margin, outer = innerRadius + float(ringCount) * radiusStep + margin;
    // Sized for the larger step count. The last pair repeats the first to close the ring, which
    // makes 202 points full screen.
    std::array<float, 4 * (ringStepsFull + 1)> strip{};
    for (int s = 0; s <= steps; ++s) {
        const float a = 2 * pi * float(s) / float(steps);
        const std::size_t i = std::size_t(4 * s);
        strip[i] = inner * std::cos(a);
        strip[i + 1] = inner * std::sin(a);
        strip[i + 2] = outer * std::cos(a);
        strip[i + 3] = outer * std::sin(a);
    }
    setPositions(strip.data(), 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (steps + 1));
}

// Positions come from pslice plus the ring's offset, picture coordinates from tslice without it,
// so a tile carries its own piece of the picture wherever it goes.
void RadialFifteenEffect::drawTile(const RadialTile& tile, int steps) {
    std::array<float, 4 * (tileStepsFull + 1)> positions{}, tcoords{};
    const RadialSlice& p = tile.pslice;
    const RadialSlice& home = tile.tslice;
    const float offset = circleOffsets_[std::size_t(p.ri)];
    const float x = maxX(), y = maxY();
    for (int s = 0; s <= steps; ++s) {
        const float f = float(s) / float(steps);
        const std::size_t i = std::size_t(4 * s);
        const float inner = p.ang1start + (p.ang1end - p.ang1start) * f + offset;
        const float outer = p.ang2start + (p.ang2end - p.ang2start) * f + offset;
        positions[i] = p.r1 * std::cos(inner);
        positions[i + 1] = p.r1 * std::sin(inner);
        positions[i + 2] = p.r2 * std::cos(outer);
        positions[i + 3] = p.r2 * std::sin(outer);
        const float homeInner = home.ang1start + (home.ang1end - home.ang1start) * f;
        const float homeOuter = home.ang2start + (home.ang2end - home.ang2start) * f;
        // Maps -x to x onto 0 to 1: with x 1, a point at 0.5 samples at 0.75.
        tcoords[i] = (home.r1 * std::cos(homeInner) + x) / (2 * x);
        tcoords[i + 1] = (home.r1 * std::sin(homeInner) + y) / (2 * y);
        tcoords[i + 2] = (home.r2 * std::cos(homeOuter) + x) / (2 * x);
        tcoords[i + 3] = (home.r2 * std::sin(homeOuter) + y) / (2 * y);
    }
    drawArrays(GL_TRIANGLE_STRIP, positions.data(), tcoords.data(), 2 * (steps + 1));
}

void RadialFifteenEffect::draw() {
    if (!shader()) return;
    PlainEffect::draw();
    drawBlackRing();
    loadAttribs();
    std::lock_guard guard(lock_);
    // Must come before stepAnimations: moveTile has already set pslice to the destination, and
    // without the blend the tile would flash there for a frame.
    if (shuffling_ && !animatingCircle_ && !animatingTile_) shuffle();
    stepAnimations();
    const int steps = fullScreen() ? tileStepsFull : tileStepsSmall;
    for (const RadialTile& tile : tiles_) drawTile(tile, steps);
}

std::vector<int> RadialFifteenEffect::tilePlaces() const {
    std::lock_guard guard(lock_);
    std::vector<int> places;
    for (const RadialTile& tile : tiles_) {
        // Slots turn with their ring, so the place is read from the slot's slice and not from its
        // index. Right after setup, tile k is at place k.
        const RadialSlice& at = slots_[std::size_t(tile.slotIndex)].pslice;
        places.push_back(sectorCount * at.ri + at.ti);
    }
    return places;
}

int RadialFifteenEffect::gapPlace() const {
    std::lock_guard guard(lock_);
    const RadialSlice& gap = slots_[std::size_t(emptySlot_)].pslice;
    return sectorCount * gap.ri + gap.ti;
}

std::string RadialFifteenEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    return GameStateLine()
        .number("gap", gapPlace())
        .flag("shuffling", shuffling_)
        .flag("turning", draggingCircle_)
        .flag("moving", animatingCircle_ || animatingTile_)
        .decimals("offsets", {circleOffsets_.begin(), circleOffsets_.end()})
        .list("tiles", tilePlaces())
        .text();
}
