#pragma once

#include "Raster.h"

// The background pictures. The square ones tile seamlessly in x and y, since the animated
// backgrounds drift through them and wrap; the two portrait scenes are drawn once.
namespace scenes {

art::Raster sky(int size);
art::Raster nebula(int size);
art::Raster woodPlanks(int size);
art::Raster marble(int size);
art::Raster brick(int size);
art::Raster ceramicTiles(int size);
art::Raster caustics(int size);
art::Raster bokeh(int size);
art::Raster linen(int size);
art::Raster grass(int size);
art::Raster sand(int size);
art::Raster denim(int size);
art::Raster confetti(int size);
art::Raster sunsetShore(int width, int height);
art::Raster nightSkyline(int width, int height);

} // namespace scenes
