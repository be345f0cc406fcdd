#pragma once

#include <memory>

#include "effects/sketch/SketchControls.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Pencil lines on coloured paper: the Sobel edges of the picture drawn in a dark palette colour,
// the flat areas in a light one (or the reverse with swap). Its group offers six line strengths
// (picks), then a paper stepper, a line stepper and a swap toggle that change the current pick.
class SketchEffect : public StandardEffect, public MultiEffectChild, public SketchControlled {
public:
    static constexpr int pickCount = 6;

    struct Pick {
        float mult;
        float threshold;
    };

    static std::shared_ptr<SketchEffect> withPick(int pick);
    static EffectList multiEffectList();
    static bool multiEffectSelected(Effect& child, int index, MultiEffect& parent);
    // The first sketch ever made; drawing through it gives a gallery its sketch panels.
    static std::shared_ptr<SketchEffect> sharedSketchEffect();
    static void resetSharedSketchEffectForTesting();
    // "mult" and "threshold" of a pick; a pick outside 0 to 5 wraps.
    static Pick pickValues(int pick);

    void createShader() override;
    void loadAttribs() override;
    void draw() override;

    int pick() const { return pick_; }
    void setPick(int pick) { pick_ = pick; }

private:
    int pick_ = 0;
};
