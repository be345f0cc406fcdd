#pragma once

#include "Raster.h"

namespace art {

// Box blur of one channel, repeated three times (close to a Gaussian of the given radius).
GreyRaster blurred(const GreyRaster& image, int radius);
// The picture over a soft dark halo made from its own alpha, so that light glyphs read on light
// and dark pictures alike. `strength` is the halo's peak opacity.
Raster withSoftOutline(const Raster& image, int radius, double strength, double spread = 1.0);

} // namespace art
