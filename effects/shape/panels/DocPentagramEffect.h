#pragma once

#include "effects/shape/panels/ShapeTrailEffect.h"

// Five shapes run along the edges of a pentagram, corner to corner once a second, and may rest
// at each corner for as long again.
class DocPentagramEffect : public ShapeTrailEffect {
public:
    static EffectList multiEffectList();
    static void multiEffectSetup(MultiEffect& group);
    static EffectAttributes groupSettings();

    int shapeCount() const override { return 5; }
    platform::Point shapePosition(int j, int k, float t, const TrailSettings& settings,
                                  const TrailCopies& copies) const override;
};
