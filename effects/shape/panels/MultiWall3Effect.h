#pragma once

#include "effects/shape/panels/MultiWall2Effect.h"

// The wall of shapes as a floor tilted back at 45 degrees in perspective; cells beyond the view
// are left out.
class MultiWall3Effect : public MultiWall2Effect {
public:
    MultiWall3Effect() = default;
    explicit MultiWall3Effect(int type) : MultiWall2Effect(type) {}

    static EffectList multiEffectList();
    void loadMvpMatrix() override;
    static float eyePositionForPortrait(bool portrait) { return portrait ? -4.5f : -3.5f; }
    // Whether the floor's point (x, y) projects into the view.
    bool pointIsVisible(float x, float y) const;
    CellRange cellRange(float maxX, float maxY) const override;
    bool cellIsVisible(float x, float y, float d) const override;
    // The larger of the shape's two half widths as the perspective shows them.
    float pixelRadius(float x, float y, float d) const override;

protected:
    float farZ() const override { return 10; }

private:
    Mat4 floorMatrix() const;
};
