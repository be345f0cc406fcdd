#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

class Texture;
struct TileMap;

// The picture re-placed through a small tile map repeated over the view as a grid of square
// tiles: each texel holds an offset within its tile (the tile encoding, DisplacementEncoding.h).
// `divisions` tiles span two effect units (the short side of a full-screen view); menu cells and
// preview items show half as many. With `moving` the grid slides one tile per unit of time.
//
// A subclass builds the map in loadDisplacementTexture, which runs at the start of every
// loadAttribs and does nothing while the map is in the texture; a flush empties it, so the next
// frame builds it again. Until a map is uploaded the picture shows undisplaced.
class TiledDisplacementEffect : public StandardEffect {
public:
    static constexpr unsigned mapUnit = 1;
    // What stands for "no displacement": a tile so wide that any offset is nothing.
    static constexpr float neutralTiles = 100000000;

    void setup() override;
    void flushCache() override;
    void createShader() override;
    void loadAttribs() override;
    virtual void loadDisplacementTexture() {}

    const std::shared_ptr<Texture>& displacementTexture() const { return displacementTexture_; }
    float divisions() const { return divisions_; }
    void setDivisions(float divisions) { divisions_ = divisions; }
    bool linear() const { return linear_; }
    void setLinear(bool linear) { linear_ = linear; }
    bool moving() const { return moving_; }
    void setMoving(bool moving) { moving_ = moving; }
    bool textureLoaded() const { return textureLoaded_; }
    float sizeForTexture() const { return sizeForTexture_; }

    // The fragment program's text (a library vertex program carries the coordinates).
    static const char* fragmentProgram();
    // Tiles across and up the view: maxX and maxY times divisions, halved out of full screen.
    platform::Point tileScale() const;

protected:
    void setTextureLoaded(bool loaded) { textureLoaded_ = loaded; }
    void setSizeForTexture(float size) { sizeForTexture_ = size; }
    // True when the map holds no picture: a builder then builds.
    bool mapMissing() const;
    // Uploads a built map and counts it as loaded.
    void uploadMap(const TileMap& map);

private:
    std::shared_ptr<Texture> displacementTexture_;
    float divisions_ = 16;
    float sizeForTexture_ = 0;
    bool linear_ = true;
    bool moving_ = true;
    bool textureLoaded_ = false;
};
