#pragma once

#include "effects/shape/warps/MirrorEffect.h"

// The mirror turned a quarter: one strip across the whole width, folded at a horizontal line that
// a tap moves up or down.
class HorizontalMirrorEffect : public MirrorEffect {
public:
    HorizontalMirrorEffect() : HorizontalMirrorEffect(1, false) {}
    HorizontalMirrorEffect(float count, bool panel);

    void tapAtPoint(platform::Point point) override { setX(point.y); }

protected:
    bool horizontal() const override { return true; }
};
