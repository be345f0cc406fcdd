#pragma once

#include "Raster.h"

// Threshold maps for ordered dithering. A pixel shows white while its brightness is above the
// map's value, so the pixels with the highest values turn black first as the picture darkens.
namespace thresholds {

art::GreyRaster bayer8();           // recursive Bayer matrix, 64 levels
art::GreyRaster woodcut16();        // wavy slanted line screen
art::GreyRaster diamond16();        // clustered diamond dots, 256 levels
art::GreyRaster roundDot8();        // clustered round dots, 64 levels
art::GreyRaster crosshatch16();     // 45° lines first, then -45°, horizontal, vertical

} // namespace thresholds
