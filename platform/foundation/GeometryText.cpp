#include "platform/foundation/GeometryText.h"

#include <charconv>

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
    if (!expect(text, at, '{') || !readNumber(text, at, p.x) || !expect(text, at, ',') ||
        !readNumber(text, at, p.y) || !expect(text, at, '}'))
        return {};
    return p;
}

} // namespace platform
