#pragma once

#include <array>
#include <cstdint>

// The colours of the sketch looks: light papers L0 to L10 and dark lines D0 to D9. The sketch,
// contour and halftone groups step through them with their paper and line controls.
class SketchPalette {
public:
    using Color = std::array<float, 4>;

    static constexpr int lightCount = 11;
    static constexpr int darkCount = 10;

    // 0xRRGGBB; an index outside the palette wraps round it.
    static std::uint32_t lightRgb(int index);
    static std::uint32_t darkRgb(int index);
    // The colour with alpha 1.
    static Color light(int index);
    static Color dark(int index);
    // The index a stepper shows after `index`, back to 0 after the last.
    static int nextLight(int index);
    static int nextDark(int index);
};
