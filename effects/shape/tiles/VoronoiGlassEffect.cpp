/*
 * Switches the inherited mosaic to its glass variant during setup.
 */
#include "effects/shape/tiles/VoronoiGlassEffect.h"

VANTOR_REGISTER_CLASS(VoronoiGlassEffect, VoronoiMosaicEffect);

void VoronoiGlassEffect::setup() {
    VoronoiMosaicEffect::setup();
    setGlass(true);
}
