/*
 * Builds one line of text in a single string. Each adder has key() write the separator and the
 * name, appends its value and returns the object, so that calls chain. Floats go through
 * appendDecimal, which rounds, prints and trims them.
 */
#include "effects/games/GameStateLine.h"

#include <charconv>
#include <cmath>

namespace {

void appendDecimal(std::string& out, float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(double(value) * scale) / scale;
    // No "-0" for a value that rounds to zero.
    if (rounded == 0) rounded = 0;
    // The largest float has 39 digits before the point; with sign and point that leaves room for
    // seven decimals.
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    std::string_view text(buffer, std::size_t(result.ptr - buffer));
    // 2.500 becomes 2.5 and 3.000 becomes 3; a text without a point is not trimmed, so 10 keeps
    // its zero.
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0') text.remove_suffix(1);
        if (text.back() == '.') text.remove_suffix(1);
    }
    out.append(text);
}

} // namespace

void GameStateLine::key(std::string_view key) {
    if (!text_.empty()) text_ += ' ';
    text_.append(key);
    text_ += '=';
}

GameStateLine& GameStateLine::number(std::string_view name, int value) {
    key(name);
    text_ += std::to_string(value);
    return *this;
}

GameStateLine& GameStateLine::decimal(std::string_view name, float value, int decimals) {
    key(name);
    appendDecimal(text_, value, decimals);
    return *this;
}

GameStateLine& GameStateLine::flag(std::string_view name, bool value) {
    key(name);
    text_ += value ? "yes" : "no";
    return *this;
}

GameStateLine& GameStateLine::list(std::string_view name, const std::vector<int>& values) {
    key(name);
    // An empty list leaves the key with nothing after its equals sign.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text_ += ',';
        text_ += std::to_string(values[i]);
    }
    return *this;
}

GameStateLine& GameStateLine::decimals(std::string_view name, const std::vector<float>& values, int decimals) {
    key(name);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text_ += ',';
        appendDecimal(text_, values[i], decimals);
    }
    return *this;
}
