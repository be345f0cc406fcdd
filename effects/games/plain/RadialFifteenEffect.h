#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/effect/PlainEffect.h"

class Shader;

namespace radialfifteen {

// One ring sector; angles in radians within [0, 2 pi).
struct RadialSlice {
    float r1 = 0, r2 = 0;
    // Where the inner edge (at r1) and the outer edge (at r2) begin and end.
    float ang1start = 0, ang1end = 0;
    float ang2start = 0, ang2end = 0;
    int ri = 0; // ring, 0 to 2 from the inside out
    int ti = 0; // sector: quarter j spans j pi / 2 to (j + 1) pi / 2
};

struct RadialTile {
    RadialSlice tslice; // the home sector: the part of the picture the tile shows
    RadialSlice pslice; // where the tile is drawn now
    int slotIndex = 0;
};

struct RadialSlot {
    RadialTile* tile = nullptr;
    RadialSlice pslice;
};

} // namespace radialfifteen

// A sliding puzzle on a disc: the round middle of the picture cut into three rings of four
// quarter sectors, eleven tiles and a gap. A tile next to the gap in the same sector slides into
// it, and a ring turns when dragged round the centre, coming to rest on a quarter turn. It
// shuffles itself until touched and again whenever the effect is left.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// the touch operations and draw's puzzle part also hold the puzzle's own lock.
class RadialFifteenEffect : public PlainEffect {
public:
    static constexpr int ringCount = 3;
    static constexpr int sectorCount = 4;
    static constexpr int slotCount = ringCount * sectorCount;
    static constexpr float innerRadius = 0.1f;
    static constexpr float radiusStep = 0.3f;
    static constexpr float margin = 0.006f;
    // Radians a second at which a ring comes to rest; seconds a tile takes to slide.
    static constexpr float restSpeed = 4;
    static constexpr float tileSeconds = 0.2f;

    // The quarter turns a ring comes to rest on when released with this offset (0 to 3).
    static int quarterTurnsForOffset(float offset);

    void setup() override;
    void returnToMenu() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void moveTile(radialfifteen::RadialTile& tile);
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }
    // Turns ring dragCircle by q quarter turns, the offset taking them back so that nothing jumps.
    void moveCircle(int q);
    void shuffle();
    std::string stateDescription() const override;

    int emptySlot() const { return emptySlot_; }
    bool shuffling() const { return shuffling_; }
    bool moving() const { return animatingCircle_ || animatingTile_; }
    float circleOffset(int ring) const { return circleOffsets_[std::size_t(ring)]; }
    // 4 x ring + sector of each tile's place, in tile order; and of the gap.
    std::vector<int> tilePlaces() const;
    int gapPlace() const;

private:
    static radialfifteen::RadialSlice sliceFor(int ring, int sector);
    radialfifteen::RadialTile* tileAt(int ring, int sector);
    void drawBlackRing();
    void drawTile(const radialfifteen::RadialTile& tile, int steps);
    void stepAnimations();

    std::array<radialfifteen::RadialTile, slotCount - 1> tiles_{};
    std::array<radialfifteen::RadialSlot, slotCount> slots_{};
    int dragCircle_ = 0;
    int emptySlot_ = slotCount - 1;
    int oldSlot_ = 0;
    radialfifteen::RadialTile* dragTile_ = nullptr;
    bool draggingCircle_ = false;
    float dragAngle_ = 0;
    std::array<float, ringCount> circleOffsets_{};
    float animationStart_ = 0;
    bool animatingCircle_ = false;
    bool animatingTile_ = false;
    bool autoMoveCircle_ = false;
    bool shuffling_ = false;
    std::shared_ptr<Shader> clearShader_;
    mutable std::recursive_mutex lock_;
};
