/*
 * Finds a colour's channel extremes and derives its hue from them.
 */
#include "effects/filters/PictureColor.h"

#include <algorithm>

float PictureColor::maxChannel() const { return std::max({red, green, blue}); }

float PictureColor::minChannel() const { return std::min({red, green, blue}); }

float PictureColor::hueInSextants() const {
    const float top = maxChannel(), chroma = top - minChannel();
    if (chroma <= 0) return 0;
    if (top == red) return (green - blue) / chroma;
    // For (0.2, 0.8, 0.4), chroma is 0.6 and the hue 0.2 / 0.6 + 2 = 2.33.
    if (top == green) return (blue - red) / chroma + 2;
    return (red - green) / chroma + 4;
}
