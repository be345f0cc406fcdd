#pragma once

#include "effects/shape/panels/FlyingPanelsEffect.h"
#include "engine/effect/MultiEffectChild.h"

// The flying panels as stars, discs and regular polygons too, by the variant's shape code; the
// code -1 gives each panel a random code of its own, drawn again whenever it is placed again.
class FlyingPanels2Effect : public FlyingPanelsEffect {
public:
    FlyingPanels2Effect() : FlyingPanels2Effect(ShapeCode::random) {}
    explicit FlyingPanels2Effect(int type) : type_(type) {}

    static EffectList multiEffectList();
    std::shared_ptr<Background> defaultBackground() override { return space3DBackground(); }
    int type() const { return type_; }
    int shapeFor(int panel) const override;

protected:
    void newShapeFor(int panel) override;

private:
    int type_;
    std::array<int, panelCount> shapes_{};
};
