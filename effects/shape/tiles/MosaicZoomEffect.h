#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

// An endless zoom out of one cell of a 320 × 320 photo mosaic: every cell shows the whole tile
// picture tinted by the big picture's colour there; the big picture fades in over the mosaic and
// becomes the tile of the next ten-unit cycle. The pictures are the user's (the live one when
// there are none).
class MosaicZoomEffect : public StandardEffect {
public:
    static constexpr float cycle = 10;
    static constexpr float cells = 320;
    static constexpr unsigned tileUnit = 2;
    static constexpr unsigned bigUnit = 4;
    // Below this the big picture counts as this dark: 1 / average would be infinite.
    static constexpr float minAverage = 0.02f;

    void createShader() override;
    void setup() override;
    void draw() override;
    bool needInterFrames() override { return true; }

    // The 3 × 3 matrix that maps the unit square onto the crop whose texture coordinates (strip
    // order) are `tcoords`; the live picture's unit gets the texture base matrix in front. Uploaded
    // to the named uniform of the bound program.
    void loadTextureMatrix(const char* uniform, const float tcoords[8], unsigned textureUnit);
    Mat3 textureMatrixFor(const float tcoords[8], unsigned textureUnit);
    // Draws the part of `plain` (mosaic-cell units) that lies in the visible rectangle `grid`, over
    // the view, with the bound plain program at the given alpha.
    void drawPlainRect(const platform::Rect& plain, const platform::Rect& grid, float alpha, const float tcoords[8]);

    // Zoom progress of a cycle at time t: 0 at its start, 1 at its end.
    static float progressAt(float t);

    platform::Rect fullRect() const { return fullRect_; }
    platform::Rect smallRect() const { return smallRect_; }
    int texture1() const { return texture1_; }
    int texture2() const { return texture2_; }
    // The units the last mosaic pass read its two pictures from (tile, big).
    unsigned lastTileUnit() const { return lastTileUnit_; }
    unsigned lastBigUnit() const { return lastBigUnit_; }

private:
    void startCycle();
    void drawMosaic(const platform::Rect& visible);

    platform::Rect fullRect_;
    platform::Rect smallRect_;
    std::shared_ptr<Shader> plainShader_;
    int texture1_ = 0;
    int texture2_ = 0;
    unsigned lastTileUnit_ = 0;
    unsigned lastBigUnit_ = 0;
};
