#pragma once

#include <memory>

#include "effects/sketch/PatternTexture.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Matrix.h"

// Pencil hatching by tone: eight hatch cells from blank to dense, the two nearest the picture's
// darkness blended, tiled over the screen in squares of a quarter (to an eighth, on dense
// screens) of the short side. Grey, or each channel hatched by its own darkness. A tap moves the
// hatching's origin to the finger.
class TonalMapEffect : public StandardEffect {
public:
    static std::shared_ptr<TonalMapEffect> withColorFlag(bool color);
    static EffectList multiEffectList();
    // Effect coordinates to hatch-cell coordinates (whole numbers at the tile corners, one of
    // them at `origin`) for a scale factor.
    static Mat3 ditherMatrix(platform::Point origin, float scaleFactor);

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;

    bool color() const { return color_; }
    platform::Point tapPoint() const { return tapPoint_; }

private:
    PatternTexture ditherTexture_;
    bool color_ = false;
    platform::Point tapPoint_;
};
