#pragma once

#include "effects/shape/tiles/VoronoiMosaicEffect.h"

// Fewer, larger Voronoi cells, the picture mirrored through each cell's seed, like faceted glass.
class VoronoiGlassEffect : public VoronoiMosaicEffect {
public:
    void setup() override;
};
