#pragma once

#include "effects/shape/panels/PanelSceneEffect.h"
#include "effects/shape/panels/ShapeCode.h"
#include "engine/effect/MultiEffectChild.h"

// A wall of touching shapes, each showing the whole live picture in a square window, scrolls
// slowly across the view, flat and filling it; the shapes turn or spin together as the variant's
// shape code says. A touch stops the wall and puts a cell centre under the finger, a fling sets
// it scrolling, a pinch changes the size of the shapes.
class MultiWall2Effect : public PanelSceneEffect {
public:
    static constexpr float minZoom = 2;
    static constexpr float maxZoom = 25;
    static constexpr float menuZoom = 4;

    MultiWall2Effect() : MultiWall2Effect(ShapeCode::variants.front()) {}
    explicit MultiWall2Effect(int type) : type_(type) {}

    static EffectList multiEffectList();
    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    void rotateBy(float rotation, float zoom) override;
    std::shared_ptr<Background> defaultBackground() override { return space3DBackground(); }
    std::string stateDescription() const override;

    // The cells drawn: columns and rows, inclusive.
    struct CellRange {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    virtual CellRange cellRange(float maxX, float maxY) const;
    // Whether a cell with this centre is drawn.
    virtual bool cellIsVisible(float /*x*/, float /*y*/, float /*d*/) const { return true; }
    // The radius on screen, in pixels, of a cell's shape with this centre and half width.
    virtual float pixelRadius(float x, float y, float d) const;

    int type() const { return type_; }
    float zoom() const { return zoom_; }
    void setZoom(float zoom) { zoom_ = zoom; }
    platform::Point offset() const { return {x_, y_}; }
    platform::Point velocity() const { return {vx_, vy_}; }
    // The cells of the last pass.
    int lastCellCount() const { return lastCellCount_; }

private:
    float vx_ = -0.5f, vy_ = 0;
    float zoom_ = menuZoom;
    float x_ = 0, y_ = 0;
    int type_;
    int lastCellCount_ = 0;
    ShapeRenderer renderer_{3};
};
