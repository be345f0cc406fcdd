#pragma once

#include "Raster.h"

// Paper and canvas pictures; the square ones repeat without a seam.
namespace papers {

art::GreyRaster pencilPaper(int size);      // light paper with slanted pencil grain, mean about 0.85
art::GreyRaster charcoalPaper(int size);    // rough tooth with pits
art::GreyRaster canvasWeave(int size, double mean, std::uint32_t seed);
art::Raster linedPaper(int width, int height);
art::Raster grungePaper(int width, int height);
art::GreyRaster tonalCells();                // eight 128 x 128 hatch cells, lightest first

} // namespace papers
