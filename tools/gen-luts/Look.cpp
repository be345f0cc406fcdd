/*
 * Turns a colour treatment into lookup table bytes. A Look is filled either from text settings by
 * parseLook or from a theme and a seed by seededLook; cubeTable and greyTable then run applyLook
 * on a fixed set of input colours and store the results as opaque RGBA. Channels stay doubles,
 * nominally 0 to 1, until toByte rounds them at the very end. No state is kept between calls, so
 * equal Looks give equal tables.
 */
#include "Look.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>

namespace luts {

namespace {

// The weights add up to 1, so a grey keeps its own value and colours within 0 to 1 give a luma
// within 0 to 1.
double luma(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double parseNumber(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "1.5x" is rejected as well as an empty string.
    if (error != std::errc() || end != text.data() + text.size()) throw std::runtime_error("bad number " + text);
    return value;
}

std::vector<double> parseNumbers(const std::string& text) {
    std::vector<double> values;
    std::size_t start = 0;
    // With <= an empty text or a trailing comma still yields one empty field, which parseNumber
    // rejects: "1,2," throws instead of giving two numbers.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        values.push_back(parseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

Rgb parseRgb(const std::string& text) {
    const std::vector<double> v = parseNumbers(text);
    if (v.size() != 3) throw std::runtime_error("a colour needs three numbers: " + text);
    return {v[0], v[1], v[2]};
}

std::vector<std::array<double, 2>> parseCurve(const std::string& text) {
    const std::vector<double> v = parseNumbers(text);
    if (v.size() < 4 || v.size() % 2 != 0) throw std::runtime_error("a curve needs pairs of numbers: " + text);
    std::vector<std::array<double, 2>> points;
    for (std::size_t i = 0; i < v.size(); i += 2) points.push_back({v[i], v[i + 1]});
    // evalCurve looks for its segment by walking up in x, so the points have to be in rising
    // order.
    std::sort(points.begin(), points.end());
    return points;
}

// Monotone cubic (Fritsch-Carlson) through the points, flat outside them.
double evalCurve(const std::vector<std::array<double, 2>>& p, double x) {
    // No points means the identity, which is how a Look without curves leaves the channel alone.
    if (p.empty()) return x;
    if (x <= p.front()[0]) return p.front()[1];
    if (x >= p.back()[0]) return p.back()[1];
    // A single point has been answered by the two end tests above, so there are at least two
    // points and one slope here.
    const std::size_t n = p.size();
    std::vector<double> slope(n - 1), tangent(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1][0] - p[i][0];
        // Two points with the same x get slope 0 in place of a division by zero.
        slope[i] = dx > 0 ? (p[i + 1][1] - p[i][1]) / dx : 0;
    }
    tangent[0] = slope[0];
    tangent[n - 1] = slope[n - 2];
    // Where neighbouring slopes change sign or one is zero, the point is a local peak, dip or
    // ledge; a zero tangent there keeps the curve from overshooting it.
    for (std::size_t i = 1; i + 1 < n; ++i)
        tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A flat segment needs flat tangents at both ends to stay flat, and skipping it also
        // avoids dividing by its zero slope.
        if (slope[i] == 0) {
            tangent[i] = tangent[i + 1] = 0;
            continue;
        }
        const double a = tangent[i] / slope[i], b = tangent[i + 1] / slope[i];
        const double s = a * a + b * b;
        // Limits the tangents, measured in units of the slope, to a circle of radius 3, which
        // keeps the segment monotone. With a = 3 and b = 4, s is 25 and k is 0.6, leaving 1.8 and
        // 2.4 times the slope. The next segment can only shrink the shared tangent further, so
        // this limit still holds afterwards.
        if (s > 9) {
            const double k = 3 / std::sqrt(s);
            tangent[i] = k * a * slope[i];
            tangent[i + 1] = k * b * slope[i];
        }
    }
    // Stops at the first segment whose right end reaches x. Since x lies strictly above the left
    // end, h is positive even when some points share an x.
    std::size_t i = 0;
    while (i + 2 < n && x > p[i + 1][0]) ++i;
    const double h = p[i + 1][0] - p[i][0];
    const double t = (x - p[i][0]) / h;
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p[i][1] + (t3 - 2 * t2 + t) * h * tangent[i] + (-2 * t3 + 3 * t2) * p[i + 1][1] +
           (t3 - t2) * h * tangent[i + 1];
}

Rgb rgbToHsv(const Rgb& c) {
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    const double d = mx - mn;
    double h = 0;
    if (d > 0) {
        // Adding 6 before the remainder keeps hues just below red positive: (g - b) / d = -1
        // becomes 5, that is 300 degrees. Greys skip this block and report hue 0.
        if (mx == c[0]) h = 60 * std::fmod((c[1] - c[2]) / d + 6, 6.0);
        else if (mx == c[1]) h = 60 * ((c[2] - c[0]) / d + 2);
        else h = 60 * ((c[0] - c[1]) / d + 4);
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

Rgb hsvToRgb(const Rgb& hsv) {
    // The double remainder brings any finite hue into one turn, negative ones included: -12
    // becomes 348, then 5.8, so sector 5 with fraction 0.8. Callers may therefore add shifts
    // without wrapping them.
    const double h = std::fmod(std::fmod(hsv[0], 360.0) + 360.0, 360.0) / 60, s = hsv[1], v = hsv[2];
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5 and so 128.
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); }

} // namespace

// Fields without a setting keep their defaults, with which applyLook leaves colours within 0 to 1
// unchanged, apart from rounding.
Look parseLook(const std::map<std::string, std::string>& settings) {
    Look look;
    for (const auto& [key, value] : settings) {
        if (key == "mix") {
            const std::vector<double> v = parseNumbers(value);
            if (v.size() != 9 && v.size() != 12) throw std::runtime_error("mix needs 9 or 12 numbers");
            look.hasMix = true;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) look.mix[i][j] = v[static_cast<std::size_t>(3 * i + j)];
            // Nine numbers are the matrix row by row, one row per output channel; the three extra
            // ones are the offset, which otherwise stays zero.
            if (v.size() == 12) look.offset = {v[9], v[10], v[11]};
        } else if (key == "curve") {
            look.curves[0] = look.curves[1] = look.curves[2] = parseCurve(value);
        } else if (key == "red" || key == "green" || key == "blue") {
            look.curves[key == "red" ? 0 : key == "green" ? 1 : 2] = parseCurve(value);
        } else if (key == "contrast") {
            look.contrast = parseNumber(value);
        } else if (key == "gamma") {
            look.gamma = parseNumber(value);
        } else if (key == "saturation") {
            look.saturation = parseNumber(value);
        } else if (key == "hue") {
            look.hueShift = parseNumber(value);
        } else if (key == "shadows") {
            look.shadowTint = parseRgb(value);
        } else if (key == "highlights") {
            look.highlightTint = parseRgb(value);
        } else if (key == "tone") {
            look.toneStrength = parseNumber(value);
        } else if (key == "mono") {
            look.mono = true;
            const std::vector<double> v = parseNumbers(value);
            if (v.size() != 6) throw std::runtime_error("mono needs a dark and a light colour");
            look.monoDark = {v[0], v[1], v[2]};
            look.monoLight = {v[3], v[4], v[5]};
        } else if (key == "posterize") {
            // A fraction is cut off, so 4.9 means 4 levels; results of 1 or less leave the step
            // off in applyLook.
            look.posterize = static_cast<int>(parseNumber(value));
        } else if (key == "solarize") {
            look.solarize = parseNumber(value) != 0;
        } else if (key == "invert") {
            look.invert = parseNumber(value) != 0;
        } else if (key == "fade") {
            const std::vector<double> v = parseNumbers(value);
            if (v.size() != 2) throw std::runtime_error("fade needs a lift and a cut");
            look.fadeLift = v[0];
            look.fadeCut = v[1];
        } else {
            throw std::runtime_error("unknown setting " + key);
        }
    }
    return look;
}

Look seededLook(const std::string& theme, unsigned seed) {
    // The product wraps as unsigned arithmetic; as the multiplier is odd, different seeds still
    // start the engine differently.
    std::mt19937 random(seed * 2654435761u + 17);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    Look look;
    // The order of the draws is part of the result: adding, removing or moving a uniform call
    // changes every later value for the same seed. Draws inside braces run left to right. The
    // values common to all themes are drawn first, and a theme may then overwrite them.
    const double lift = uniform(0, 0.12), knee = uniform(0.35, 0.65);
    // Each channel draws its own bend. The ranges keep the curve rising: lift is at most 0.12, the
    // middle lies between 0.27 and 0.73, and the end is at least 0.92.
    for (auto& curve : look.curves) curve = {{0, lift}, {knee, knee + uniform(-0.08, 0.08)}, {1, 1 - uniform(0, 0.08)}};
    look.contrast = uniform(0.9, 1.25);
    look.saturation = uniform(0.7, 1.3);
    look.toneStrength = uniform(0.15, 0.4);
    if (theme == "warm") {
        look.shadowTint = {uniform(0.1, 0.3), uniform(0, 0.15), 0};
        look.highlightTint = {1, uniform(0.75, 0.9), uniform(0.4, 0.6)};
    } else if (theme == "cool") {
        look.shadowTint = {0, uniform(0.05, 0.2), uniform(0.2, 0.4)};
        look.highlightTint = {uniform(0.7, 0.9), uniform(0.9, 1), 1};
    } else if (theme == "faded") {
        look.fadeLift = uniform(0.08, 0.2);
        look.fadeCut = uniform(0.05, 0.15);
        look.saturation = uniform(0.5, 0.8);
        look.shadowTint = {uniform(0.1, 0.25), uniform(0.1, 0.2), uniform(0.1, 0.25)};
        look.highlightTint = {1, uniform(0.85, 1), uniform(0.7, 0.9)};
    } else if (theme == "vivid") {
        look.saturation = uniform(1.3, 1.7);
        look.contrast = uniform(1.1, 1.35);
        look.hueShift = uniform(-12, 12);
        look.shadowTint = {uniform(0, 0.2), 0, uniform(0, 0.3)};
        look.highlightTint = {1, 1, uniform(0.6, 0.9)};
    } else if (theme == "cross") {
        // Replaces all three shared curves: red and green are raised in the middle, while blue
        // starts above black and ends below white, which compresses its range.
        look.curves[0] = {{0, uniform(0, 0.1)}, {0.5, uniform(0.55, 0.65)}, {1, 1}};
        look.curves[1] = {{0, 0}, {0.5, uniform(0.5, 0.6)}, {1, 1}};
        look.curves[2] = {{0, uniform(0.15, 0.3)}, {0.5, uniform(0.35, 0.45)}, {1, uniform(0.75, 0.85)}};
    } else if (theme == "tinted") {
        look.mono = true;
        const double hue = uniform(0, 360);
        look.monoDark = hsvToRgb({hue, uniform(0.4, 0.8), uniform(0.05, 0.2)});
        // The second hue may leave 0 to 360, for instance 350 + 30 = 380; hsvToRgb wraps it to 20.
        look.monoLight = hsvToRgb({hue + uniform(-40, 40), uniform(0.05, 0.3), 1});
    } else {  // pastel
        // Any theme name not matched above, the empty one included, ends up here without an error.
        look.fadeLift = uniform(0.1, 0.2);
        look.saturation = uniform(0.6, 0.9);
        look.highlightTint = hsvToRgb({uniform(0, 360), 0.25, 1});
        look.shadowTint = hsvToRgb({uniform(0, 360), 0.4, 0.5});
    }
    return look;
}

Rgb applyLook(const Look& look, Rgb c) {
    if (look.hasMix) {
        // Every output channel needs the unmixed input, so it is copied before c is overwritten.
        const Rgb in = c;
        for (int i = 0; i < 3; ++i)
            c[i] = look.mix[i][0] * in[0] + look.mix[i][1] * in[1] + look.mix[i][2] * in[2] + look.offset[i];
    }
    // Clamped on both sides, because the mix can leave 0 to 1 and so can the y values of a curve.
    for (int i = 0; i < 3; ++i) c[i] = clamp01(evalCurve(look.curves[i], clamp01(c[i])));
    for (double& v : c) v = clamp01((v - 0.5) * look.contrast + 0.5);
    // The contrast clamp above keeps v from being negative, which pow could not raise to a
    // fractional power. A gamma above 1 brightens: with 2, 0.25 becomes 0.5.
    if (look.gamma != 1)
        for (double& v : c) v = std::pow(v, 1 / look.gamma);
    if (look.saturation != 1 || look.hueShift != 0) {
        Rgb hsv = rgbToHsv(c);
        hsv[0] += look.hueShift;
        hsv[1] = clamp01(hsv[1] * look.saturation);
        c = hsvToRgb(hsv);
    }
    if (look.toneStrength > 0) {
        // Taken once before the loop, so all channels are weighted by the same luma although c
        // changes in between. Black feels only the shadow tint and white only the highlight tint:
        // with strength 0.4 and a highlight of 0.5, white drops to 0.8.
        const double y = luma(c);
        for (int i = 0; i < 3; ++i) {
            const double toned = c[i] + (look.shadowTint[i] - 0.5 * c[i]) * (1 - y) * look.toneStrength +
                                 (look.highlightTint[i] - c[i]) * y * look.toneStrength;
            c[i] = clamp01(toned);
        }
    }
    if (look.mono) {
        // Whole grey steps: a monochrome table then has at most 256 colours.
        const double y = std::round(luma(c) * 255) / 255;
        // The later steps turn equal colours into equal colours, so the count cannot grow again
        // and the table still fits the palette limit of writeGifTable.
        for (int i = 0; i < 3; ++i) c[i] = look.monoDark[i] + (look.monoLight[i] - look.monoDark[i]) * y;
    }
    // Rounds to evenly spaced levels including 0 and 1: with 3 levels, 0.3 becomes 0.5. The test
    // for more than 1 also avoids a division by zero.
    if (look.posterize > 1)
        for (double& v : c) v = std::round(v * (look.posterize - 1)) / (look.posterize - 1);
    // Folds the range at the middle: 0.25 and 0.75 both become 0.5, and 0.5 becomes 1.
    if (look.solarize)
        for (double& v : c) v = v > 0.5 ? 2 * (1 - v) : 2 * v;
    if (look.invert)
        for (double& v : c) v = 1 - v;
    // Comes after the inversion, so the lift applies to the final black. With lift and cut both
    // 0.1, the range 0 to 1 becomes 0.1 to 0.9.
    for (double& v : c) v = clamp01(look.fadeLift + v * (1 - look.fadeLift - look.fadeCut));
    return c;
}

std::vector<std::uint8_t> cubeTable(const Look& look) {
    std::vector<std::uint8_t> table(256 * 16 * 4);
    for (int r = 0; r < 16; ++r)
        for (int g = 0; g < 16; ++g)
            for (int b = 0; b < 16; ++b) {
                const Rgb out = applyLook(look, {r / 15.0, g / 15.0, b / 15.0});
                // For r = 1, g = 2, b = 3 the texel is 256 + 32 + 3 = 291, at byte 1164. Dividing
                // by 15 makes the first and last steps exactly 0 and 1.
                std::uint8_t* texel = table.data() + (static_cast<std::size_t>(r) * 256 + g * 16 + b) * 4;
                for (int i = 0; i < 3; ++i) texel[i] = toByte(out[static_cast<std::size_t>(i)]);
                texel[3] = 255;
            }
    return table;
}

// Solves the read position for a grey with r = g = b = t, where x = t * 15 / 16 + 1 / 32, at each
// texel's centre. Texel 20 has x = 0.5125 and so t of about 0.513; texels 0 and 39 fall just
// outside the range and clamp to 0 and 1.
std::vector<std::uint8_t> greyTable(const Look& look) {
    std::vector<std::uint8_t> table(40 * 4);
    for (int i = 0; i < 40; ++i) {
        // Where the grey program reads texel i: x = (r + g + b) * 15 / 48 + 1 / 32.
        const double t = clamp01(((i + 0.5) / 40 - 1.0 / 32) / (15.0 / 16));
        const Rgb out = applyLook(look, {t, t, t});
        for (int k = 0; k < 3; ++k) table[static_cast<std::size_t>(4 * i + k)] = toByte(out[static_cast<std::size_t>(k)]);
        table[static_cast<std::size_t>(4 * i + 3)] = 255;
    }
    return table;
}

} // namespace luts
