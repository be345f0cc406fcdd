#pragma once

#include <mutex>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

namespace fifteen {

struct FifteenTile {
    // The part of the picture the tile shows (picture coordinates), fixed.
    platform::Rect trect;
    // Where the tile is drawn now (effect units of the -1..1 square).
    platform::Rect prect;
    int slotIndex = 0;
};

struct FifteenSlot {
    // The lower left corner of the slot's tile rectangle.
    platform::Point origin;
    FifteenTile* tile = nullptr;
};

} // namespace fifteen

// The sliding puzzle: the picture cut into width x width tiles with one slot left empty; a tile
// next to the gap can be dragged into it. The puzzle shuffles itself with animated moves until a
// touch finds a tile moving, and again whenever the effect is left. The square -1..1 fills the
// whole area, so the tiles stretch with the picture on a view that is not square.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// everything that touches the tiles also holds the puzzle's own lock.
class FifteenEffect : public PlainEffect, public MultiEffectChild {
public:
    // Units a second at which a released or shuffled tile slides.
    static constexpr float slideSpeed = 2;

    explicit FifteenEffect(int width = 4) : width_(width) {}
    // The three sizes, 4 x 4, 5 x 5 and 6 x 6.
    static EffectList multiEffectList();

    void setup() override;
    void returnToMenu() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    // One step of the moving tile; `finish` takes it to the end it is heading for at once.
    void doTileAnimation(bool finish);
    bool needInterFrames() override { return true; }
    void doShuffle();
    bool drawBehindToolbar() override { return false; }
    std::string stateDescription() const override;

    int width() const { return width_; }
    int emptySlot() const { return emptySlot_; }
    bool shuffling() const { return shuffling_; }
    bool animatingTile() const { return animatingTile_; }
    // The home slot of the tile in each slot (where it lies in the solved puzzle); -1 for the gap.
    std::vector<int> arrangement() const;
    // The home slot of the tile the shuffle moved last; -1 before any.
    int lastShuffledHome() const;
    // The lower left corner of a slot's tile rectangle, and the rectangle of the tile in it.
    platform::Point slotOrigin(int slot) const { return slots_[std::size_t(slot)].origin; }
    float tileSide() const { return 2.0f / float(width_) - 2 * inset; }

private:
    static constexpr float inset = 0.01f;

    int homeOf(const fifteen::FifteenTile& tile) const;
    // Sets the range of the moving coordinate from the tile's place to the gap's.
    void prepareMove(fifteen::FifteenTile& tile, bool horizontal);
    float movingCoordinate() const;
    void setMovingCoordinate(float value);

    int width_;
    int slotCount_ = 0;
    std::vector<fifteen::FifteenTile> tiles_;
    std::vector<fifteen::FifteenSlot> slots_;
    int emptySlot_ = 0;
    platform::Point tapPoint_;
    fifteen::FifteenTile* dragTile_ = nullptr;
    float dragMin_ = 0;
    float dragMax_ = 0;
    bool dragHorizontal_ = false;
    bool animatingTile_ = false;
    bool shuffling_ = false;
    float shuffleDir_ = 1;
    fifteen::FifteenTile* lastTileShuffled_ = nullptr;
    mutable std::recursive_mutex lock_;
};
