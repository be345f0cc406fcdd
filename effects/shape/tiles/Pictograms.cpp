/*
 * Works the maps out from geometry: each cell's middle is tested against a shape and becomes dark
 * or white. Coordinates run from -11.5 to 11.5 about the centre, so the sizes in the shapes are in
 * cells. All maps are made on the first call, and the references handed out last as long as the
 * program.
 */
#include "effects/shape/tiles/Pictograms.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace pictograms {
namespace {

constexpr std::uint8_t dark = 0;
constexpr std::uint8_t white = 255;

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // Clamping the projection to the segment gives the stroke round ends. The two ends must
    // differ, or this divides by zero.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

bool inStar(float x, float y) {
    // Ten corners, outer and inner in turn; the even-odd test.
    float xs[10], ys[10];
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 11.0f : 4.5f;
        // Starts straight up and goes on by 36 degrees, so the even corners are the five tips.
        const float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        xs[i] = r * std::cos(a);
        ys[i] = r * std::sin(a);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((y < ys[j]) != (y < ys[i]) && x < xs[i] + (y - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i])) inside = !inside;
    return inside;
}

// Whether the point (x, y) of the pictogram, from its centre with y up, is dark.
bool isDark(int index, float x, float y, int column, int row) {
    const float r = std::hypot(x, y);
    switch (index) {
    case 0: {
        const bool outline = r > 9.5f && r < 11.5f;
        const bool eye = std::hypot(std::fabs(x) - 4, y - 3) < 1.8f;
        const bool smile = r > 5 && r < 6.8f && y < -1.5f;
        return outline || eye || smile;
    }
    case 1: {
        if (column < 2 || row < 2 || column >= side - 2 || row >= side - 2) return true;
        // Inside the border 20 cells remain, four squares of five. Column 7, row 2 gives 1 + 0,
        // odd, so it is white.
        return ((column - 2) / 5 + (row - 2) / 5) % 2 == 0;
    }
    case 2: return static_cast<int>(r / 3) % 2 == 0;
    case 3: {
        // The heart curve (x² + y² - 1)³ = x²y³ at ten cells to the unit, lowered by 1.5 cells to
        // centre it.
        const float hx = x / 10, hy = y / 10 + 0.15f;
        return std::pow(hx * hx + hy * hy - 1, 3.0f) - hx * hx * hy * hy * hy <= 0;
    }
    case 4: return segmentDistance(x, y, -8, 1, -3, -5) < 2.2f || segmentDistance(x, y, -3, -5, 8, 8) < 2.2f;
    default: return inStar(x, y);
    }
}

Pictogram make(int index) {
    Pictogram map{};
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const float x = static_cast<float>(column) + 0.5f - side / 2.0f;
            const float y = side / 2.0f - (static_cast<float>(row) + 0.5f);
            map[static_cast<std::size_t>(row * side + column)] = isDark(index, x, y, column, row) ? dark : white;
        }
    return map;
}

} // namespace

const Pictogram& pictogram(int index) {
    static const std::array<Pictogram, count> maps = [] {
        std::array<Pictogram, count> all{};
        for (int i = 0; i < count; ++i) all[static_cast<std::size_t>(i)] = make(i);
        return all;
    }();
    // An index out of range gets the nearest map: 9 gives the star.
    return maps[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
}

} // namespace pictograms
