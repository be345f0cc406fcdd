#pragma once

#include "Raster.h"

// One-row colour ramps read along x with horizontal repeat; each is cyclic, so its last texel
// leads back into its first.
namespace gradients {

art::Raster hueWheel(int width);
art::Raster redGreenBlue(int width);
art::Raster redWhiteBlue(int width);

} // namespace gradients
