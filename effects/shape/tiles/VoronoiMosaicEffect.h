#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "effects/shape/tiles/TiledDisplacementEffect.h"
#include "effects/shape/tiles/TileMap.h"

// The picture cut into irregular cells, each filled with the colour at its seed: a Voronoi
// diagram on a torus as the tile map, five tiles over the short side, so neighbouring tiles join
// seamlessly. The map takes noticeable CPU time, so it is built on the serial "texture queue"
// while frames go on; the render queue uploads the result at its next frame.
//
// Map states: none (the plain picture shows) → building (a build queued or running; an older
// map, if any, stays on screen) → done (pixels waiting) → loaded. One build runs at a time: a
// size change during a build waits for it, and a flush starts a new build with new seeds. The
// effect's own lock guards the state and the hand-over of the pixels; a queued build holds the
// effect, so it never writes into an effect that has gone.
class VoronoiMosaicEffect : public TiledDisplacementEffect {
public:
    enum class MapState { none, building, done, loaded };
    using BuildQueue = std::function<void(std::function<void()>)>;

    static constexpr int menuSide = 64;
    static constexpr int phoneSide = 128;
    static constexpr int fullSide = 256;

    void loadDisplacementTexture() override;

    bool glass() const { return glass_; }
    int seedCount() const { return glass_ ? 20 : 60; }
    // The side the map should have for where the effect is shown.
    int wantedSide() const;
    MapState state() const;
    int textureRes() const;
    int buildingRes() const;
    // Where builds run: the texture queue unless a test hands them to its own.
    void setBuildQueue(BuildQueue queue) { buildQueue_ = std::move(queue); }

protected:
    void setGlass(bool glass) { glass_ = glass; }

private:
    void startBuild();
    void build();

    bool glass_ = false;
    int textureRes_ = 0;
    int buildingRes_ = 0;
    bool building_ = false;
    bool buildingDone_ = false;
    TileMap pixels_;
    BuildQueue buildQueue_;
    mutable std::recursive_mutex lock_;
};
