#pragma once

#include "effects/shape/warps/MeshVertices.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// The picture stretched along one axis by a power law: with an exponent above 1 the middle is
// squeezed toward the centre line and the outer parts stretched, below 1 the middle enlarged.
// A tap sets the exponent from the tap's distance to the centre line (exponent 1 at 0.3); the
// animated variants breathe between 0.6 and 1.4. Touches reach the shown variant only.
class StretchDimensionEffect : public PlainEffect {
public:
    static constexpr int steps = 20;
    using Strip = MeshVertices<2 * steps + 2>;

    StretchDimensionEffect() = default;
    // dim 0 stretches along y, 1 along x.
    StretchDimensionEffect(int dim, float power, bool animated) : dim_(dim), power_(power), animated_(animated) {}
    static EffectList multiEffectList();
    // The 42-vertex strip for exponent q over the picture window (u0, v0) .. (u1, v1).
    static Strip strip(int dim, float q, float maxX, float maxY, platform::Point low, platform::Point high);

    void draw() override;
    void tapAtPoint(platform::Point point) override;

    int dim() const { return dim_; }
    float power() const { return power_; }
    bool animated() const { return animated_; }

private:
    int dim_ = 0;
    float power_ = 1.4f;
    bool animated_ = false;
};
