#pragma once

#include <memory>

#include "effects/time/UnsharpMaskEffect.h"
#include "engine/effect/MultiEffectChild.h"

// Pencil looks from the picture against its blurred copy: places darker than their surroundings
// come out darker. Grey from the channel sums, either 4 x sharp - 3 x blurred or their ratio, or
// the colour ratio per channel. A flat area gives its channel sum (white from 1 up) in the first
// variant and white in the two ratios.
class PencilSketchEffect : public UnsharpMaskEffect {
public:
    static std::shared_ptr<PencilSketchEffect> withColor(bool useColor, bool useDivision);
    static EffectList multiEffectList();

    void createRenderShader() override;
    void loadAttribsForShader(Shader& shader) override;
    bool zoomable() override { return true; }

    bool useColor() const { return useColor_; }
    bool useDivision() const { return useDivision_; }

private:
    bool useColor_ = false;
    bool useDivision_ = false;
};
