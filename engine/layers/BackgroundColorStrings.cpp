/*
 * Writes colour components as text and reads them back one part at a time, giving up at the first
 * part that does not fit, so a partial colour is never returned.
 */
#include "engine/layers/BackgroundColorStrings.h"

#include <charconv>
#include <cmath>

namespace {

std::string sixDecimals(float value) {
    // Room for the longest finite float: a sign, 39 digits, the point and 6 decimals make 47
    // characters.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

std::optional<float> finiteNumber(std::string_view part) {
    float value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be used up, so "0.5x" is refused although it starts with a number.
    if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::string formatColorComponents(std::span<const float> components) {
    std::string text;
    for (std::size_t k = 0; k < components.size(); ++k) {
        if (k > 0) text += ',';
        text += sixDecimals(components[k]);
    }
    return text;
}

std::optional<std::vector<float>> parseColorComponents(std::string_view text, std::size_t count) {
    std::vector<float> components;
    components.reserve(count);
    while (components.size() < count) {
        const auto comma = text.find(',');
        const bool last = components.size() + 1 == count;
        // Every part but the last ends at a comma, and the last one at the end of the text.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const auto value = finiteNumber(text.substr(0, comma));
        if (!value) return std::nullopt;
        components.push_back(*value);
        text = last ? std::string_view() : text.substr(comma + 1);
    }
    return components;
}
