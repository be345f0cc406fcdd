#pragma once

#include "effects/shape/panels/ApproachingPanelsEffect.h"
#include "engine/effect/MultiEffectChild.h"

// The approaching panels as stars, discs and regular polygons too, by the variant's shape code;
// with the code -1 each panel keeps one random code of its own for ever.
class ApproachingPanels2Effect : public ApproachingPanelsEffect {
public:
    ApproachingPanels2Effect() : ApproachingPanels2Effect(ShapeCode::random) {}
    explicit ApproachingPanels2Effect(int type) : type_(type) {}

    static EffectList multiEffectList();
    void setup() override;
    std::shared_ptr<Background> defaultBackground() override { return space3DBackground(); }
    int type() const { return type_; }
    int textureFor(int panel) const override { return textures_[static_cast<std::size_t>(panel)]; }
    int shapeFor(int panel) const override;

protected:
    bool drawsShapes() const override { return true; }

private:
    int type_;
    std::array<int, panelCount> textures_{};
    std::array<int, panelCount> shapes_{};
};
