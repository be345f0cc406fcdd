/*
 * Converts points and affine transforms to short text and back. Writers append numbers through
 * appendNumber; readers walk the text with one shared cursor, at, which expect and readNumber
 * advance past what they accept. A reader gives up at the first mismatch and returns the default
 * value, never a half-filled one.
 */
#include "platform/foundation/GeometryText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

void appendNumber(std::string& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void skipSpaces(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

bool readNumber(std::string_view text, std::size_t& at, float& value) {
    skipSpaces(text, at);
    // std::from_chars takes a minus sign but no leading plus, so a plus is stepped over here.
    if (at < text.size() && text[at] == '+') ++at;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (result.ec != std::errc()) return false;
    at = std::size_t(result.ptr - text.data());
    return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    skipSpaces(text, at);
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

} // namespace

std::string stringFromPoint(Point p) {
    std::string out = "{";
    appendNumber(out, p.x);
    out += ", ";
    appendNumber(out, p.y);
    out += "}";
    return out;
}

Point pointFromString(std::string_view text) {
    std::size_t at = 0;
    Point p;
    // The || chain runs strictly left to right, since each call starts where the previous one left
    // the cursor.
    if (!expect(text, at, '{') || !readNumber(text, at, p.x) || !expect(text, at, ',') ||
        !readNumber(text, at, p.y) || !expect(text, at, '}'))
        return {};
    return p;
}

std::string stringFromAffineTransform(const AffineTransform& transform) {
    const std::array<float, 6> values = {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ", ";
        appendNumber(out, values[i]);
    }
    out += "]";
    return out;
}

AffineTransform affineTransformFromString(std::string_view text) {
    std::size_t at = 0;
    std::array<float, 6> values{};
    if (!expect(text, at, '[')) return {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !expect(text, at, ',')) return {};
        // std::from_chars also parses inf and nan, which the isfinite test turns away.
        if (!readNumber(text, at, values[i]) || !std::isfinite(values[i])) return {};
    }
    if (!expect(text, at, ']')) return {};
    // Trailing blanks are allowed, but other text after the bracket makes the result the identity.
    skipSpaces(text, at);
    if (at != text.size()) return {};
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

} // namespace platform
