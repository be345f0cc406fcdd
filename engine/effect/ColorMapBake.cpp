/*
 * Recolours a 16-level lookup table entry by entry on the CPU. ColorMapAdjustments::fromMods turns
 * the slider values into factors once, and bakeColorMap then passes each entry through
 * adjustEntry, whose steps build on one another in a fixed order and end in an HSV round trip.
 * Channels are fractions from 0 to 1 until toByte writes them.
 */
#include "engine/effect/ColorMapBake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/EffectMods.h"
#include "engine/render/Numeric.h"

namespace {

double clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

// Truncating: the small allowance keeps exact levels (17 / 255 x 255) from dropping a step on the
// rounding error of the colour-space round trip.
std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(value * 255.0 + 1e-3, 0.0, 255.0));
}

double identityLevel(int entry, int divisor) { return ((entry / divisor) % 16) / 15.0; }

// The two straight lines meet at c = 0.5 only if the slopes sum to 1, as 0.93 + 0.07 and 0.54 +
// 0.46 do; otherwise the curve would jump there.
double warmTarget(double c, double lowSlope, double highSlope) {
    return c < 0.5 ? 2 * c * lowSlope : 1 - 2 * (1 - c) * highSlope;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

void applyHighlightsAndShadows(double c[3], const ColorMapAdjustments& a) {
    double L = (c[0] + c[1] + c[2]) * 0.3333;
    double factor = 1;
    // Dividing by L makes the average move by (L - 0.66) x highlight, so the change starts from
    // zero at the threshold: 0.86 with highlight 0.5 becomes about 0.96.
    if (L > 0.66) factor = 1 + (L - 0.66) * a.highlight / L;
    if (L < 0.25) {
        // The floor keeps the division by L finite and turns near-black entries into an even grey
        // that the shadow factor can scale.
        if (L < 0.005) c[0] = c[1] = c[2] = L = 0.005;
        factor = 1 - a.shadow * (L - 0.25) / L;
    }
    for (int k = 0; k < 3; ++k) c[k] = clamp01(c[k] * factor);
}

void applySaturationAndHue(double c[3], const ColorMapAdjustments& a) {
    double h, s, v;
    rgbToHsv(c[0], c[1], c[2], h, s, v);
    s *= a.saturation;
    h = std::fmod(h + a.hueShift, 360.0);
    float r, g, b;
    hsvToRgb(static_cast<float>(h), static_cast<float>(s), static_cast<float>(v), r, g, b);
    c[0] = r;
    c[1] = g;
    c[2] = b;
}

void adjustEntry(double c[3], const double identity[3], const ColorMapAdjustments& a) {
    for (int k = 0; k < 3; ++k) c[k] = clamp01(a.fade * c[k] + (1 - a.fade) * identity[k]);
    const double warm[3] = {warmTarget(c[0], 0.93, 0.07), warmTarget(c[1], 0.54, 0.46),
                            c[2] < 0.5 ? 0.0 : 1 - 2 * (1 - c[2])};
    // A negative temperature extrapolates away from the warm target: the red of mid grey goes to
    // 0.93 at 1 and to 0.07 at -1.
    for (int k = 0; k < 3; ++k) c[k] = lerp(c[k], warm[k], a.temperature);
    for (int k = 0; k < 3; ++k) {
        c[k] = a.exposure < 0 ? c[k] * (1 + a.exposure) : c[k] + (1 - c[k]) * a.exposure;
        c[k] += a.brightness;
        c[k] = clamp01((c[k] - 0.5) * a.contrastSlope + 0.5);
    }
    if (a.highlight != 0 || a.shadow != 0) applyHighlightsAndShadows(c, a);
    applySaturationAndHue(c, a);
}

} // namespace

ColorMapAdjustments ColorMapAdjustments::fromMods(const EffectMods& mods) {
    ColorMapAdjustments a;
    a.brightness = (mods.brightness() - 0.5) * 1.5;
    a.saturation = (mods.saturation() - 0.5) * 2 + 1;
    a.exposure = (mods.exposure() - 0.5) * 1.5;
    a.highlight = (mods.highlight() - 0.5) * 2;
    a.shadow = mods.shadow() - 0.5;
    // A contrast of 0.5 gives tan 45 degrees = 1, no change; 0 gives a slope of about 0.2 and 1
    // about 5.
    a.contrastSlope = std::tan(((mods.contrast() - 0.5) * 1.5 + 1) * std::numbers::pi / 4);
    a.fade = mods.fade();
    const double hue = mods.hue();
    const double turn = hue == 0.5 ? 0.5 : (std::pow(2 * (hue - 0.5), 3) + 1) / 2;
    // Cubing makes the slider fine near its middle: hue 0.75 gives turn 0.5625 and a shift of
    // 382.5, in effect 22.5 degrees. For hue from 0 to 1 the shift is at least 180, so adding it
    // to the grey marker -1 stays positive.
    a.hueShift = 360 * turn + 180;
    a.temperature = 2 * mods.temperature() - 1;
    return a;
}

void rgbToHsv(double r, double g, double b, double& h, double& s, double& v) {
    v = std::max({r, g, b});
    if (v == 0) {
        s = 0;
        h = -1;
        return;
    }
    const double delta = v - std::min({r, g, b});
    s = delta / v;
    if (delta == 0) {
        h = -1;
        return;
    }
    if (v == r)
        h = 60 * ((g - b) / delta);
    else if (v == g)
        h = 60 * (2 + (b - r) / delta);
    else
        h = 60 * (4 + (r - g) / delta);
    if (h < 0) h += 360;
}

void bakeColorMap(const std::uint8_t* source, std::uint8_t* out, int entries, const ColorMapAdjustments* a) {
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t* in = source + static_cast<std::size_t>(i) * 4;
        std::uint8_t* o = out + static_cast<std::size_t>(i) * 4;
        if (!a) {
            o[0] = in[0];
            o[1] = in[1];
            o[2] = in[2];
        } else {
            double c[3] = {in[0] / 255.0, in[1] / 255.0, in[2] / 255.0};
            const double identity[3] = {identityLevel(i, 256), identityLevel(i, 16), identityLevel(i, 1)};
            adjustEntry(c, identity, *a);
            o[0] = toByte(c[0]);
            o[1] = toByte(c[1]);
            o[2] = toByte(c[2]);
        }
        o[3] = 255;
    }
}
