#pragma once

#include "effects/shape/tiles/PixelateEffect.h"

// Pixelation along one picture axis only: the other axis gets a cell per point of the view, so
// it shows the picture as it is. Which axis follows the picture's orientation.
class PixelateHorizontalEffect : public PixelateEffect {
public:
    PixelateHorizontalEffect() = default;
    PixelateHorizontalEffect(float dir, bool horiz);
    static EffectList multiEffectList();

    void loadAttribs() override;
    bool horiz() const { return horiz_; }

private:
    bool horiz_ = true;
};
