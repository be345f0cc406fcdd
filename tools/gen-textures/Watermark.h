#pragma once

#include "Raster.h"

// The product mark: an aperture glyph over the word "Vantor", white with a soft dark outline so
// that it reads on photographs and on white alike.
art::Raster productMark(int width, int height);
