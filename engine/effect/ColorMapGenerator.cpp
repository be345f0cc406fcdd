/*
 * Builds 4,096-entry RGBA tables, either the identity or a look derived from a seed. A seeded look
 * maps each input's brightness onto a dark-to-bright gradient of random colours, then mixes that
 * with the input, using the channels of a tint as weights. The order of the random draws is part
 * of the result, so adding or moving one changes the looks that existing seeds give.
 */
#include "engine/effect/ColorMapGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Numeric.h"
#include "engine/render/SeededRandom.h"

namespace {

constexpr int entryCount = 4096;

struct Rgb {
    float r = 0, g = 0, b = 0;
    float sum() const { return r + g + b; }
};

Rgb hsv(float h, float s, float v) {
    Rgb c;
    hsvToRgb(h, s, v, c.r, c.g, c.b);
    return c;
}

std::vector<Rgb> colourStops(SeededRandom& random) {
    const int n = 4 + random.next() % 3;
    std::vector<Rgb> stops;
    for (int i = 0; i < n; ++i) {
        const float hue = static_cast<float>(random.next() % 360);
        const float saturation = random.nextFloat();
        const float value = random.nextFloat();
        stops.push_back(hsv(hue, saturation, value));
    }
    // Bubble sort by channel sum, darkest first; ten passes are more than enough for at most six
    // stops.
    for (int pass = 0; pass < 10; ++pass)
        for (int i = 0; i + 1 < n; ++i)
            if (stops[i].sum() > stops[i + 1].sum()) std::swap(stops[i], stops[i + 1]);
    float brightest = 0;
    for (const Rgb& c : stops) brightest = std::max({brightest, c.r, c.g, c.b});
    // One divisor for all stops keeps their relative brightness while the strongest channel
    // reaches 1; all-black stops are skipped, as they would divide by zero.
    if (brightest > 0)
        for (Rgb& c : stops) {
            c.r /= brightest;
            c.g /= brightest;
            c.b /= brightest;
        }
    return stops;
}

std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(value * 255.0f, 0.0f, 255.0f)); }

} // namespace

std::vector<std::uint8_t> identityColorMap() {
    std::vector<std::uint8_t> table(entryCount * 4);
    for (int i = 0; i < entryCount; ++i) {
        std::uint8_t* entry = table.data() + static_cast<std::size_t>(i) * 4;
        // toByte truncates, so the offset keeps exact steps such as 1 / 15 x 255 = 17 from
        // dropping to 16.
        entry[0] = toByte(static_cast<float>((i / 256) % 16) / 15.0f + 1e-5f);
        entry[1] = toByte(static_cast<float>((i / 16) % 16) / 15.0f + 1e-5f);
        entry[2] = toByte(static_cast<float>(i % 16) / 15.0f + 1e-5f);
        entry[3] = 255;
    }
    return table;
}

std::vector<std::uint8_t> seededColorMap(std::int32_t seed) {
    SeededRandom random(static_cast<unsigned>(seed + 200));
    const std::vector<Rgb> stops = colourStops(random);
    const int n = static_cast<int>(stops.size());
    float power = 1 + 4 * random.nextFloat();
    // A power of 100 pushes nearly all inputs onto the first stop: a brightness of 0.95 becomes
    // about 0.006.
    if (power > 4) power = 100;
    const float tintHue = static_cast<float>(random.next() % 360);
    const Rgb tint = hsv(tintHue, random.nextFloat(), 0.75f);

    std::vector<std::uint8_t> table(entryCount * 4);
    for (int i = 0; i < entryCount; ++i) {
        const float R = static_cast<float>((i / 256) % 16) / 15, G = static_cast<float>((i / 16) % 16) / 15,
                    B = static_cast<float>(i % 16) / 15;
        // With five stops, white gives at most 0.999 x 4 x 0.99, about 3.96, so k is 3 and k + 1
        // is still a valid stop.
        const float x = std::pow(0.333f * R + 0.333f * G + 0.333f * B, power) * static_cast<float>(n - 1) * 0.99f;
        const int k = std::clamp(static_cast<int>(x), 0, n - 2);
        const float f = x - static_cast<float>(k);
        const Rgb& a = stops[k];
        const Rgb& b = stops[k + 1];
        std::uint8_t* entry = table.data() + static_cast<std::size_t>(i) * 4;
        // The tint's value of 0.75 caps each weight, so at least a quarter of the input level
        // remains in each channel.
        entry[0] = toByte(tint.r * (a.r * (1 - f) + b.r * f) + (1 - tint.r) * R);
        entry[1] = toByte(tint.g * (a.g * (1 - f) + b.g * f) + (1 - tint.g) * G);
        entry[2] = toByte(tint.b * (a.b * (1 - f) + b.b * f) + (1 - tint.b) * B);
        entry[3] = 255;
    }
    return table;
}
