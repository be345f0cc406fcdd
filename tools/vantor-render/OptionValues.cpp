/*
 * Turns the text of options into checked values, and numbers back into text for messages and help.
 * The parsers build on parseNumber, and on failure return nothing with a message in `problem`.
 * Adjustments are driven by the table in adjustmentRanges: the help, the parser and
 * applyAdjustments all read it, so a new row reaches all three. Parsing only records keys and
 * values; an EffectMods changes when applyAdjustments is called with the parsed list.
 */
#include "OptionValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/effect/EffectMods.h"
#include "platform/media/ImageCodec.h"

namespace {

// The whole text must be the number: "12px" stops at the p and is refused, as are empty text, a
// leading space or plus sign, and a value too large for T. For floats "inf" and "nan" do parse,
// which is why callers test isfinite.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The setter is a template argument, so each instance is a plain function that fits the `apply`
// pointer of AdjustmentRange, which has no room for captured state.
template <void (EffectMods::*setter)(float)>
void set(EffectMods& mods, float value) {
    (mods.*setter)(value);
}

// The cast drops any fraction; parseAdjustments lets only whole values through for this key.
void setBlurType(EffectMods& mods, float value) { mods.setBlurType(std::int32_t(value)); }

// Exactly `count` finite numbers between commas; nothing when the text holds anything else.
std::optional<std::vector<float>> commaNumbers(std::string_view text, std::size_t count) {
    std::vector<float> numbers;
    while (numbers.size() < count) {
        const auto comma = text.find(',');
        const auto number = parseNumber<float>(text.substr(0, comma));
        if (!number || !std::isfinite(*number)) return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    if (numbers.size() != count || text.find(',') != std::string_view::npos) return std::nullopt;
    return numbers;
}

} // namespace

std::size_t largestPicturePixels() { return platform::defaultImagePixelLimit; }

// Form is checked first, then the sides, then the area, so the message names the first rule
// broken.
std::optional<PixelSize> parsePixelSize(std::string_view text, int smallest, std::string& problem) {
    const auto x = text.find('x');
    const std::string given(text);
    if (x == std::string_view::npos) {
        problem = given + " is not WxH (two whole numbers, such as 640x360)";
        return std::nullopt;
    }
    // Stands for a side that did not parse. A negative side such as in "-5x10" does parse, and so
    // gets the message about the allowed range rather than the one about the form.
    constexpr int unreadable = std::numeric_limits<int>::min();
    const int width = parseNumber<int>(text.substr(0, x)).value_or(unreadable);
    const int height = parseNumber<int>(text.substr(x + 1)).value_or(unreadable);
    if (width == unreadable || height == unreadable) {
        problem = given + " is not WxH (two whole numbers, such as 640x360)";
    } else if (width < smallest || height < smallest || width > largestSide || height > largestSide) {
        problem = "the sides of " + given + " must be from " + std::to_string(smallest) + " to " +
                  std::to_string(largestSide);
    } else if (std::size_t(width) * std::size_t(height) > largestPicturePixels()) {
        // The product is taken in size_t and divided down to whole millions: 8192x8192 is 67108864
        // pixels and reads as 67 megapixels, though each side alone is allowed.
        problem = given + " is " + std::to_string(std::size_t(width) * std::size_t(height) / 1'000'000) +
                  " megapixels; a picture has at most " + std::to_string(largestPicturePixels() / 1'000'000);
    } else {
        return PixelSize{width, height};
    }
    return std::nullopt;
}

std::optional<FaceBox> parseFaceBox(std::string_view text, std::string& problem) {
    const auto n = commaNumbers(text, 4);
    if (!n) {
        problem = std::string(text) + " is not X,Y,W,H (four numbers, such as 100,80,120,150)";
        return std::nullopt;
    }
    // Only the sides are limited; X and Y may be negative.
    if (!((*n)[2] > 0 && (*n)[3] > 0)) {
        problem = "the width and height of " + std::string(text) + " must be above 0";
        return std::nullopt;
    }
    return FaceBox{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<ClearColor> parseClearColor(std::string_view text, std::string& problem) {
    const auto n = commaNumbers(text, 4);
    // The test for a missing result must stay first, since the range check reads through `n`.
    if (!n || std::any_of(n->begin(), n->end(), [](float c) { return c < 0 || c > 1; })) {
        problem = std::string(text) + " is not R,G,B,A (four numbers from 0 to 1, such as 1,0,1,1)";
        return std::nullopt;
    }
    return ClearColor{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

// Built once and kept for the life of the program, so references and iterators into it stay valid.
// Neutral is not the same for every key: fade rests at 1, at the top of its range, and
// vignetteValue at 0, in the middle of -1 to 1.
const std::vector<AdjustmentRange>& adjustmentRanges() {
    constexpr float n = EffectMods::neutral;
    static const std::vector<AdjustmentRange> ranges = {
        {"brightness", 0, 1, n, set<&EffectMods::setBrightness>},
        {"contrast", 0, 1, n, set<&EffectMods::setContrast>},
        {"saturation", 0, 1, n, set<&EffectMods::setSaturation>},
        {"exposure", 0, 1, n, set<&EffectMods::setExposure>},
        {"highlight", 0, 1, n, set<&EffectMods::setHighlight>},
        {"shadow", 0, 1, n, set<&EffectMods::setShadow>},
        {"temperature", 0, 1, n, set<&EffectMods::setTemperature>},
        {"hue", 0, 1, n, set<&EffectMods::setHue>},
        {"fade", 0, 1, 1, set<&EffectMods::setFade>},
        {"speedAdjust", 0, 1, n, set<&EffectMods::setSpeedAdjust>},
        {"zoom", 0, 1, n, set<&EffectMods::setZoom>},
        {"vignetteValue", -1, 1, 0, set<&EffectMods::setVignetteValue>},
        {"blurValue", 0, 1, n, set<&EffectMods::setBlurValue>},
        {"blurType", 0, 2, 0, setBlurType},
    };
    return ranges;
}

std::string adjustmentsHelp() {
    std::string text;
    for (const AdjustmentRange& range : adjustmentRanges()) {
        text += "  " + std::string(range.key) + " " + formatNumber(range.lowest) + " to " + formatNumber(range.highest) +
                (range.apply == setBlurType ? " (0 none, 1 line, 2 circle)" : "") + ", neutral " +
                formatNumber(range.neutral) + "\n";
    }
    return text;
}

// Empty text gives an empty list, not an error. A key given twice is kept twice, in order.
std::optional<std::vector<Adjustment>> parseAdjustments(std::string_view text, std::string& problem) {
    std::vector<Adjustment> adjustments;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const auto equals = item.find('=');
        const std::string key(item.substr(0, equals));
        const auto range = std::find_if(adjustmentRanges().begin(), adjustmentRanges().end(),
                                        [&](const AdjustmentRange& r) { return key == r.key; });
        // An item without '=' has its whole text as the key, so it needs its own test. Past this
        // point `range` can be dereferenced.
        if (equals == std::string_view::npos || range == adjustmentRanges().end()) {
            std::string keys;
            for (const AdjustmentRange& r : adjustmentRanges()) keys.append(keys.empty() ? "" : ", ").append(r.key);
            problem = "unknown adjustment " + std::string(item) + " (key=value with a key of " + keys + ")";
            return std::nullopt;
        }
        const auto value = parseNumber<float>(item.substr(equals + 1));
        // blurType picks a kind, so 1.5 is refused although it lies between 0 and 2. The other
        // keys take fractions.
        const bool whole = range->apply != setBlurType || (value && *value == std::floor(*value));
        if (!value || !std::isfinite(*value) || *value < range->lowest || *value > range->highest || !whole) {
            problem = key + " must be " + (range->apply == setBlurType ? "a whole number " : "") + "from " +
                      formatNumber(range->lowest) + " to " + formatNumber(range->highest) + " (neutral " +
                      formatNumber(range->neutral) + "), not " + std::string(item.substr(equals + 1));
            return std::nullopt;
        }
        adjustments.push_back({key, *value});
    }
    return adjustments;
}

// Applied in list order, so with "zoom=0.2,zoom=0.8" the setter last receives 0.8.
void applyAdjustments(EffectMods& mods, const std::vector<Adjustment>& adjustments) {
    for (const Adjustment& adjustment : adjustments)
        for (const AdjustmentRange& range : adjustmentRanges())
            if (adjustment.key == range.key) range.apply(mods, adjustment.value);
}

// Gives the shortest text that reads back as the same double; 32 characters hold it, and "?" is
// only the answer to a failed conversion.
std::string formatNumber(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}
