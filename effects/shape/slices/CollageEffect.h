#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "effects/shape/slices/CollageTile.h"
#include "effects/shape/slices/QuadBatch.h"
#include "engine/effect/PlainEffect.h"

// A 6 x 6 collage of overlapping tiles, each a sixth of the picture jittered about its place in a
// square stretched over the view; a finger lifts the topmost tile under it and drags it about.
// The tiles keep their places while the application runs.
class CollageEffect : public PlainEffect {
public:
    static constexpr int side = 6;

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string directions() override;

    // The tiles in drawing order (last on top).
    std::vector<CollageTile> tiles() const;
    void setTiles(std::vector<CollageTile> tiles);
    // A tile is being dragged: the last one of the list.
    bool dragging() const;

    // The tiles at their places, each jittered by the two values `jitter` gives it.
    template <class Jitter>
    static std::vector<CollageTile> layout(Jitter jitter);
    // The topmost tile containing p lifted to the end of the list; false when none does.
    static bool liftTileAt(std::vector<CollageTile>& tiles, platform::Point p);
    static QuadBatch pieces(const std::vector<CollageTile>& tiles);

private:
    mutable std::mutex tilesLock_;  // tiles_, dragging_: drawn on the render queue, moved on the main thread
    std::vector<CollageTile> tiles_;
    bool dragging_ = false;
    platform::Point tapPoint_;
};

template <class Jitter>
std::vector<CollageTile> CollageEffect::layout(Jitter jitter) {
    std::vector<CollageTile> tiles;
    for (int i = 0; i < side * side; ++i) {
        const float c = static_cast<float>(i % side) / side, d = static_cast<float>(i / side) / side;
        const auto [a, b] = jitter();
        CollageTile tile;
        tile.trect = platform::Rect::make(c, d, 1.0f / side, 1.0f / side);
        tile.prect = platform::Rect::make(2 * c - 1 + 0.2f * a - 0.1f, 2 * d - 1 + 0.2f * b - 0.1f, 2.0f / side,
                                          2.0f / side);
        tile.slotIndex = i;
        tiles.push_back(tile);
    }
    return tiles;
}
