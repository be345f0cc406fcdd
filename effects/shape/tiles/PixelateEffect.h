#pragma once

#include <memory>

#include "engine/effect/DirectionsEffect.h"
#include "engine/effect/MultiEffectChild.h"

class MultiEffect;

// The picture as a grid of flat cells, each showing the colour at its lower corner. A still grid
// takes a two-axis pinch (each axis on its own); an animated one breathes between 6 and 400
// cells geometrically. Variants add a faint plain copy over the cells or edge lines; the group's
// last child toggles the lines on the variant shown.
class PixelateEffect : public DirectionsEffect, public MultiEffectChild {
public:
    static constexpr float minGrid = 1;
    static constexpr float maxGrid = 400;
    static constexpr float minAnimatedGrid = 6;
    static constexpr float plainAlpha = 0.4f;

    PixelateEffect() = default;
    PixelateEffect(float dirX, float dirY);
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);

    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    std::string directions() override;
    void zoomByX(float x, float y) override;
    bool supportsHighResolution(bool) override { return false; }
    bool needInterFrames() override { return animate_; }
    bool sketch() const override { return sketch_; }
    void setSketch(bool sketch) override { sketch_ = sketch; }

    // One step of the animation of a grid value g along its logarithmic speed d: geometric
    // growth, bouncing off 6 and 400 cells.
    static void breathe(float& grid, float& direction, float dt);

    float gridX() const { return gridX_; }
    float gridY() const { return gridY_; }
    void setGrid(float x, float y) {
        gridX_ = x;
        gridY_ = y;
    }
    bool animate() const { return animate_; }
    float animDirX() const { return animDirX_; }
    float animDirY() const { return animDirY_; }
    bool addPlain() const { return addPlain_; }
    void setAddPlain(bool addPlain) { addPlain_ = addPlain; }

private:
    void drawSketched();
    float gridX_ = 30;
    float gridY_ = 30;
    float animDirX_ = 0;
    float animDirY_ = 0;
    bool animate_ = false;
    bool addPlain_ = false;
    bool sketch_ = false;
    std::shared_ptr<Shader> plainShader_;
    // The blocks with the sketch's lines over them in one pass, without and with the plain picture
    // blended in.
    std::shared_ptr<Shader> sketchedShaders_[2];
};
