#pragma once

// The JSON layout shared by KeyedArchiver and KeyedUnarchiver; private to those two.
//
// {"$archive": "vantor", "$version": 1, "$top": {<key>: <value>, ...}}
// A value is a JSON bool (bool), integer (32-bit int), number with a fraction (double), string,
// array of values, or an object with one tag: {"$float": n}, {"$double": "nan"|"inf"|"-inf"},
// {"$int64": n}, {"$class": name, "$values": {...}}, {"$dict": {...}}, {"$time": [value, timescale]},
// {"$url": path}, {"$transform": [a, b, c, d, tx, ty]}, {"$point": [x, y]}, {"$size": [w, h]},
// {"$rect": [x, y, w, h]}. Non-finite floats are stored as the strings "nan", "inf", "-inf".

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace platform {

namespace archive {

using nlohmann::json;

inline constexpr const char* formatKey = "$archive";
inline constexpr const char* formatName = "vantor";
inline constexpr const char* versionKey = "$version";
inline constexpr const char* topKey = "$top";
inline constexpr const char* floatTag = "$float";
inline constexpr const char* doubleTag = "$double";
inline constexpr const char* int64Tag = "$int64";
inline constexpr const char* classTag = "$class";
inline constexpr const char* valuesTag = "$values";
inline constexpr const char* dictTag = "$dict";
inline constexpr const char* timeTag = "$time";
inline constexpr const char* urlTag = "$url";
inline constexpr const char* transformTag = "$transform";
inline constexpr const char* pointTag = "$point";
inline constexpr const char* sizeTag = "$size";
inline constexpr const char* rectTag = "$rect";

// A finite number as a JSON number; a non-finite one as its name.
json floatNumber(float value);
json doubleNumber(double value);
// Any number, or a number stored by name; nothing for other values.
std::optional<double> numberFrom(const json& value);
json numberArray(const float* values, std::size_t count);

ArchiveValueKind kindOf(const json& value);
const json* tagged(const json& value, const char* tag);

} // namespace archive

struct KeyedArchiver::Impl {
    archive::json values = archive::json::object();
};

struct KeyedUnarchiver::Impl {
    std::shared_ptr<const archive::json> document; // keeps `values` alive
    const archive::json* values = nullptr;
    int depth = 0;
};

} // namespace platform
