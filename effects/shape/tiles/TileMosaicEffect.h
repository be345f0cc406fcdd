#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "effects/filters/PictureColor.h"
#include "effects/shape/tiles/Tile.h"
#include "engine/effect/StandardEffect.h"

// The live picture as flat-coloured triangles that refine where it has detail: every frame a few
// triangles are split along their longest edge when their halves differ in colour, and once a
// unit of time a coarse triangle replaces the tiles under it. A tap starts over and toggles
// black outlines. Colours come from the source's small CPU copy.
class TileMosaicEffect : public StandardEffect {
public:
    static constexpr int splitAttempts = 30;
    static constexpr int searchedTiles = 100;
    static constexpr float minEdge = 0.04f;
    static constexpr float minColorDifference = 0.1f;
    // A menu cell stops refining past the first and starts over past the second.
    static constexpr std::size_t menuStopTiles = 400;
    static constexpr std::size_t menuRestartTiles = 800;

    void createShader() override;
    void setup() override;
    // Back to the two triangles of the square's falling diagonal.
    void reset();
    std::optional<PictureColor> getTriangleColor(const Tile& tile);
    void updateMosaic();
    // Inserted before the first tile not smaller, found by halving.
    void addTile(const Tile& tile);
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point) override {}
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    const std::vector<Tile>& tiles() const { return tiles_; }
    bool lines() const { return lines_; }

private:
    void trySplit();
    void addCoarseTriangle();

    std::vector<Tile> tiles_;
    std::shared_ptr<Shader> clearShader_;
    float lastAdd_ = 0;
    bool reset_ = false;
    bool lines_ = false;
    // Made again each frame, kept so the memory is reused.
    std::vector<float> positions_, tcoords_, outline_;
};
