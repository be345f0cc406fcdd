#pragma once

#include "effects/shape/panels/ShapeTrailEffect.h"

// Ten shapes move along one of eight paths: circles, Lissajous figures and a bouncing path.
class DocCircleEffect : public ShapeTrailEffect {
public:
    static constexpr int pathCount = 8;

    static EffectList multiEffectList();
    static EffectAttributes groupSettings();

    int shapeCount() const override { return 10; }
    platform::Point shapePosition(int j, int k, float t, const TrailSettings& settings,
                                  const TrailCopies& copies) const override;
    // Shape j at angle a and time tau on path `type`.
    static platform::Point pathPoint(int type, int j, float a, float tau);
};
