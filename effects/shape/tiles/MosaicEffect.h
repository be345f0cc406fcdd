#pragma once

#include "engine/effect/DirectionsEffect.h"

// A photo mosaic: every cell shows the whole picture in miniature, tinted with the colour the
// picture has at that cell, and lifted so that the mean brightness stays near 0.8 however dark
// the picture is. A pinch sets the cells across; a narrow view gets fewer so that a cell stays
// at least five points wide.
class MosaicEffect : public DirectionsEffect {
public:
    static constexpr float minGrid = 8;
    static constexpr float maxGrid = 100;
    static constexpr float minCellPoints = 5;
    // Below this a picture counts as this dark: a black picture (or none averaged yet) would
    // divide by zero.
    static constexpr float minAverage = 0.02f;

    void createShader() override;
    void loadAttribs() override;
    void rotateBy(float rotation, float zoom) override;
    std::string directions() override;

    // The cells the shader gets for a view `width` points wide; a view not laid out (width 0)
    // keeps the grid.
    static float shownGrid(float grid, float width);
    static float brightAdjust(float average);

    float grid() const { return grid_; }
    void setGrid(float grid) { grid_ = grid; }

private:
    float grid_ = 25;
};
