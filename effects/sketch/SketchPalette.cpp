#include "effects/sketch/SketchPalette.h"

namespace {

constexpr std::array<std::uint32_t, SketchPalette::lightCount> lightColors = {
    0xFFFFFF,  // white
    0xFFFF00,  // yellow
    0xFFFACD,  // lemon chiffon
    0xFFF0F5,  // lavender blush
    0xFFE4C4,  // bisque
    0xFFD700,  // gold
    0xFFC0CB,  // pink
    0xF4A460,  // sandy brown
    0xAFEEEE,  // pale turquoise
    0xD3D3D3,  // light grey
    0x808080,  // grey
};

constexpr std::array<std::uint32_t, SketchPalette::darkCount> darkColors = {
    0x000000,  // black
    0x000080,  // navy
    0x006400,  // dark green
    0x708090,  // slate grey
    0x800000,  // maroon
    0x800080,  // purple
    0x8A2BE2,  // blue violet
    0xA52A2A,  // brown
    0xDC143C,  // crimson
    0xFF00FF,  // magenta
};

int wrapped(int index, int count) { return ((index % count) + count) % count; }

SketchPalette::Color colorOf(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

} // namespace

std::uint32_t SketchPalette::lightRgb(int index) {
    return lightColors[static_cast<std::size_t>(wrapped(index, lightCount))];
}

std::uint32_t SketchPalette::darkRgb(int index) {
    return darkColors[static_cast<std::size_t>(wrapped(index, darkCount))];
}

SketchPalette::Color SketchPalette::light(int index) { return colorOf(lightRgb(index)); }

SketchPalette::Color SketchPalette::dark(int index) { return colorOf(darkRgb(index)); }

int SketchPalette::nextLight(int index) { return wrapped(index + 1, lightCount); }

int SketchPalette::nextDark(int index) { return wrapped(index + 1, darkCount); }
