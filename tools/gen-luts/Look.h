#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace luts {

using Rgb = std::array<double, 3>;

// One look: the steps applied in order to every colour of the table (all optional).
struct Look {
    // Channel mix: output i = sum_j mix[i][j] * in_j + offset[i].
    bool hasMix = false;
    std::array<Rgb, 3> mix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Rgb offset{0, 0, 0};
    // Per-channel tone curves through control points (x, y), monotone cubic.
    std::array<std::vector<std::array<double, 2>>, 3> curves;
    double contrast = 1;   // about mid-grey
    double gamma = 1;      // on all channels
    double saturation = 1;
    double hueShift = 0;   // degrees
    // Split toning: shadows pulled towards one tint, highlights towards another.
    Rgb shadowTint{0, 0, 0};
    Rgb highlightTint{0, 0, 0};
    double toneStrength = 0;
    // Monochrome: luma mapped from the dark colour to the light one.
    bool mono = false;
    Rgb monoDark{0, 0, 0};
    Rgb monoLight{1, 1, 1};
    int posterize = 0;      // levels per channel
    bool solarize = false;
    bool invert = false;
    double fadeLift = 0;    // black becomes this grey
    double fadeCut = 0;     // white comes down by this much
};

// Reads "key=value" settings; throws std::runtime_error on an unknown key or a bad number.
Look parseLook(const std::map<std::string, std::string>& settings);
// A look of a themed family, made from a seed; equal seeds give equal looks.
Look seededLook(const std::string& theme, unsigned seed);
Rgb applyLook(const Look& look, Rgb colour);

// The 256 x 16 table: row r, block g, texel b holds the look of (r, g, b) / 15.
std::vector<std::uint8_t> cubeTable(const Look& look);
// The 40 x 1 grey map, authored against the grey program's read position.
std::vector<std::uint8_t> greyTable(const Look& look);

} // namespace luts
