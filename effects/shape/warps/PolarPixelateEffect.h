#pragma once

#include "engine/effect/FilterEffect.h"

// Rings of constant colour about a centre: each ring 1 / grid wide shows along every ray the
// single colour found at its outer edge, and the rings drift outward by one ring a second. A tap
// moves the centre, a pinch sets how many rings there are.
class PolarPixelateEffect : public FilterEffect {
public:
    static constexpr float minGrid = 1;
    static constexpr float maxGrid = 400;

    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override { center_ = point; }
    void rotateBy(float rotation, float zoom) override;

    // Rings per effect unit as the shader gets them: the nearest whole number.
    float roundedGrid() const;
    float grid() const { return grid_; }
    void setGrid(float grid) { grid_ = grid; }
    platform::Point center() const { return center_; }

private:
    float grid_ = 20;
    platform::Point center_;
};
