#pragma once

#include "platform/foundation/Geometry.h"

namespace platform {

// How a picture of one size is placed in a box.
enum class ContentMode {
    ScaleToFill,  // stretched to the box
    AspectFit,    // whole picture, centred, as large as fits
    AspectFill,   // covers the box, centred, the overhang cut off by clipping
    Center,       // natural size, centred; shrunk (keeping its shape) when larger than the box
};

// Where the picture goes in `box`.
Rect placeContent(ContentMode mode, Size content, Rect box);

} // namespace platform
