#pragma once

#include "platform/foundation/Geometry.h"

// What decides the pixel size of a picture.
struct PictureSizingInput {
    platform::Size sourceSize;  // the main source's picture
    platform::Size stillSize;   // the camera still, used when `still`
    bool still = false;
    // The pixel size of the area that the chosen aspect ratio gives on screen.
    platform::Size viewArea;
    // The scene can draw at the source's full resolution.
    bool highResolution = false;
    // Pictures of a still-picture source are never capped.
    bool sourceIsImage = false;
    float capMegapixels = 2;
};

// The picture: the source's size (or the screen area's, when that is larger or the scene cannot
// draw at high resolution), cropped to the screen area's aspect, capped to the megapixels unless
// within 10 % of them, and turned to match the screen area. Empty when the screen area is.
platform::Size pictureSizeFor(const PictureSizingInput& input);

// The size that fits the shorter side of the picture into the box; sizes inside it stay as they are.
platform::Size thumbnailSizeForImageSize(platform::Size image, platform::Size box);
