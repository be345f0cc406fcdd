#pragma once

#include <cstdint>

class EffectMods;

// The colour-adjustment bake of a lookup table: every entry of a 16-level RGB table (entry i holds
// the output for the levels r = (i / 256) % 16, g = (i / 16) % 16, b = i % 16, each level / 15)
// is run through fade, temperature, exposure, brightness, contrast, highlights and shadows,
// saturation and hue. Done on the CPU for the 4,096 entries instead of per pixel in a shader.

// Values derived once per bake from the adjustments.
struct ColorMapAdjustments {
    double brightness = 0;  // added after exposure
    double saturation = 1;  // factor on the HSV saturation
    double exposure = 0;
    double highlight = 0;
    double shadow = 0;
    double contrastSlope = 1;
    double fade = 1;        // 1 keeps the source table, 0 gives the identity
    double hueShift = 360;  // degrees
    double temperature = 0; // -1 cooler .. 1 warmer

    static ColorMapAdjustments fromMods(const EffectMods& mods);
};

// Writes `entries` RGBA entries of `source` to `out` (both entries x 4 bytes). Without
// adjustments the entries are copied unchanged, alpha forced to 255 either way.
void bakeColorMap(const std::uint8_t* source, std::uint8_t* out, int entries, const ColorMapAdjustments* adjustments);

// Hue in degrees (-1 for grey), saturation and value 0 .. 1.
void rgbToHsv(double r, double g, double b, double& h, double& s, double& v);
