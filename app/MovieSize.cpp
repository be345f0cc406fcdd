/*
 * Settles a movie's pixel size in stages, where a later one may replace the result before it: view
 * size, 720 cap, high resolution, old device; orientation and even rounding come last.
 */
#include "app/MovieSize.h"

#include <algorithm>
#include <cmath>

namespace {

// To the nearest whole number, halves away from zero, then down to an even one.
float evenPixels(float value) {
    // 720.5 rounds to 721 and then drops to 720.
    long rounded = std::lround(value);
    if (rounded % 2 != 0) --rounded;
    return float(std::max(0L, rounded));
}

} // namespace

platform::Size movieSizeFor(const MovieSizeInput& in) {
    const float W = in.viewPixels.width, H = in.viewPixels.height;
    const float fw = in.aspectArea.width, fh = in.aspectArea.height;
    const float shorter = std::min(fw, fh);
    const float g = shorter > 0 ? std::max(fw, fh) / shorter : 1.0f;

    const float A = W > H ? H * g : W, B = W > H ? H : W * g;
    float X = A, Y = B;
    // A view of 1600 by 900 at 16 to 9 stays 1600 by 900 above, exceeds 960 and becomes 1280 by
    // 720.
    if (std::max(A, B) > 960) {
        X = 720 * g;
        Y = 720;
    }
    if (in.highResolution && in.contentScale > 1) {
        const float s = std::min(in.sourceSize.width, in.sourceSize.height);
        if (in.phone) {
            if (s >= 1080 && in.allow1080Recording) X = 1080 * g, Y = 1080;
            else if (s >= 720) X = 720 * g, Y = 720;
        } else if (s >= 1080 && in.allow1080Recording) {
            X = 1080, Y = 1080 * g;
        } else {
            X = 720, Y = 720 * g;
        }
    }
    // Old devices drop both steps above and return to the view's size.
    if (in.deviceClass < 2) X = A, Y = B;

    const float longer = std::max(X, Y), shortSide = std::min(X, Y);
    const bool landscape = fw >= fh;
    return {evenPixels(landscape ? longer : shortSide), evenPixels(landscape ? shortSide : longer)};
}
