/*
 * Turns numbers into JSON and back, and works out which kind of archived value a JSON value holds.
 * JSON has no literal for NaN or infinity, so the writing helpers hand these over as strings and
 * numberFrom maps the same strings back. kindOf goes by the JSON type first and looks for tag keys
 * only in objects. Nothing here keeps state between calls.
 */
#include "platform/foundation/ArchiveFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform::archive {

namespace {

// NaN is tested first because it compares false with 0 and would otherwise come out as "-inf".
json nonFinite(double value) {
    if (std::isnan(value)) return "nan";
    return value > 0 ? "inf" : "-inf";
}

} // namespace

json floatNumber(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    // The float's shortest digits, so "0.1f" is written as 0.1 and reads back exactly.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Parsing the digits as a double gives the double nearest to the text: 0.1f becomes 0.1, where
    // plain widening would give 0.10000000149.
    double widened = 0;
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

json doubleNumber(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    return value;
}

std::optional<double> numberFrom(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<double>::infinity();
        if (text == "-inf") return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

json numberArray(const float* values, std::size_t count) {
    json out = json::array();
    for (std::size_t i = 0; i < count; ++i) out.push_back(floatNumber(values[i]));
    return out;
}

// The result points into `value`, so it lasts only as long as that value stays unchanged.
const json* tagged(const json& value, const char* tag) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(tag);
    return it == value.end() ? nullptr : &*it;
}

ArchiveValueKind kindOf(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean: return ArchiveValueKind::Bool;
    // Parsed non-negative integers are stored as unsigned and negative ones as signed, so both
    // types mean the same kind.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return ArchiveValueKind::Int32;
    case json::value_t::number_float: return ArchiveValueKind::Double;
    case json::value_t::string: return ArchiveValueKind::String;
    case json::value_t::array: return ArchiveValueKind::Array;
    case json::value_t::object: break;
    default: return ArchiveValueKind::None;
    }
    static const std::pair<const char*, ArchiveValueKind> tags[] = {
        {floatTag, ArchiveValueKind::Float},         {doubleTag, ArchiveValueKind::Double},
        {int64Tag, ArchiveValueKind::Int64},         {classTag, ArchiveValueKind::Object},
        {dictTag, ArchiveValueKind::Archive},        {timeTag, ArchiveValueKind::MediaTime},
        {urlTag, ArchiveValueKind::URL},             {transformTag, ArchiveValueKind::AffineTransform},
        {pointTag, ArchiveValueKind::Point},         {sizeTag, ArchiveValueKind::Size},
        {rectTag, ArchiveValueKind::Rect},
    };
    // The first tag in table order wins; an object with none of them, such as {}, is None.
    for (const auto& [tag, kind] : tags)
        if (value.contains(tag)) return kind;
    return ArchiveValueKind::None;
}

} // namespace platform::archive
