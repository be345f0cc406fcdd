#pragma once

#include "engine/effect/DirectionsEffect.h"

// The picture seen through glass blocks: each square cell shows its own contents at half size,
// twice across and twice down. A tap moves the grid under the finger, a pinch sizes the cells.
class GlassTileEffect : public DirectionsEffect {
public:
    static constexpr float minGrid = 2;
    static constexpr float maxGrid = 400;

    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    std::string directions() override;
    void tapAtPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;

    // Cells per 2 effect units.
    float grid() const { return grid_; }
    // The grid's offset in picture coordinates.
    platform::Point offset() const { return {offX_, offY_}; }

private:
    float grid_ = 10;
    float offX_ = 0;
    float offY_ = 0;
};
