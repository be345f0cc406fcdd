#pragma once

#include <memory>

#include "effects/sketch/SketchControls.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Contour lines: the brightness cut into 1 to 4 levels a unit, a line wherever the level changes
// towards the next pixel to the right or below; the levels creep through the brightness once a
// second. Its group holds only controls (paper, line, swap, levels) that change a hidden current
// contour effect.
class EquipotentialEffect : public StandardEffect, public MultiEffectChild, public SketchControlled {
public:
    static std::shared_ptr<EquipotentialEffect> controlChild(SketchControl control, SketchSettings settings);
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);
    static bool multiEffectSelected(Effect& child, int index, MultiEffect& parent);
    // The level shift at effect time t: its fractional part, so once a second.
    static float shiftAt(float t);

    void createShader() override;
    void loadAttribs() override;
    void draw() override;
};
