#pragma once
// Pictures that the tool tests draw over, and how they compare what the tool drew.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/media/Image.h"
#include "tests/platform/media/TestPictures.h"

namespace toolpictures {

// Something like a photograph, 320 x 180: a sky over a field, a sun at (250, 40), a house from
// (60, 80) to (140, 140) and some grain, so that looks, warps and tiles all have colours, edges and
// flat parts to change.
inline platform::Image landscape() {
    return testpictures::make(320, 180, [](int x, int y) {
        const double grain = std::sin(x * 12.9898 + y * 78.233) * 43758.5453;
        const int noise = int((grain - std::floor(grain)) * 24) - 12;
        auto clamp = [&](int v) { return std::uint8_t(std::max(0, std::min(255, v + noise))); };
        if (std::hypot(x - 250, y - 40) < 22) return testpictures::Rgba{255, 230, 120, 255};
        if (x > 60 && x < 140 && y > 80 && y < 140) return testpictures::Rgba{clamp(170), clamp(60), clamp(40), 255};
        if (y < 100) return testpictures::Rgba{clamp(90 + y), clamp(140 + y), 230, 255};
        return testpictures::Rgba{clamp(50 + x / 8), clamp(150 - (y - 100)), clamp(40), 255};
    });
}

// The mean difference of the red, green and blue channels of two pictures of one size.
inline double meanDifference(const platform::Image& a, const platform::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / (double(a.pixels.size()) * 3 / 4);
}

} // namespace toolpictures
