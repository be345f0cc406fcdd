#pragma once

#include "platform/foundation/Geometry.h"

// What decides the pixel size of a movie.
struct MovieSizeInput {
    platform::Size viewPixels;  // the view's bounds times its content scale
    platform::Size aspectArea;  // the area the chosen aspect ratio gives in those pixels
    bool highResolution = false;
    float contentScale = 1;
    platform::Size sourceSize;
    bool phone = false;
    int deviceClass = 2;
    bool allow1080Recording = true;
};

// The movie: the view's short side at the aspect area's ratio, 720 lines when that is larger than
// 960, 720 or 1080 lines for a high-resolution scene on a sharp screen; turned like the aspect
// area and rounded to even numbers. Old devices (classes 0 and 1) keep the view's size.
platform::Size movieSizeFor(const MovieSizeInput& input);
