/*
 * Fills a fan with a lens's centre and rim, each vertex pairing a place in the effect's area with
 * the picture point shown there.
 */
#include "effects/shape/warps/LensFan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void buildLensFan(LensFan& fan, const Lens& lens, int segments) {
    segments = std::clamp(segments, 3, maxLensSegments);
    fan.count = 0;
    fan.add(lens.centre, lens.shownCentre);
    // Includes i = segments, so 36 segments take 1 + 37 = 38 vertices, exactly the capacity.
    for (int i = 0; i <= segments; ++i) {
        const double a = i * 2 * std::numbers::pi / segments;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        fan.add({lens.centre.x + lens.radiusX * c, lens.centre.y + lens.radiusY * s},
                {lens.shownCentre.x + lens.shownRadiusU * c, lens.shownCentre.y + lens.shownRadiusV * s});
    }
}
