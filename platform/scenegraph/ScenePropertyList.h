#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

// A value of an XML property list: a string, a number, a boolean, an array or a dictionary
// (keys in file order). Dates and data are read as their text.
struct ScenePropertyEntry;

struct ScenePropertyValue {
    using Array = std::vector<ScenePropertyValue>;
    // Entries rather than pairs: a pair needs its value type complete where it is named.
    using Dictionary = std::vector<ScenePropertyEntry>;

    std::variant<std::string, double, bool, Array, Dictionary> value;

    const std::string* asString() const { return std::get_if<std::string>(&value); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value); }
    const bool* asBool() const { return std::get_if<bool>(&value); }
    // The entry of a dictionary, else nullptr.
    const ScenePropertyValue* find(std::string_view key) const;
};

struct ScenePropertyEntry {
    std::string key;
    ScenePropertyValue value;
};

// Reads an XML property list ("<plist><dict>…</dict></plist>"). nullopt with the reason in
// `error` when the text is not XML, has no plist root or holds an element a plist cannot.
// Nesting deeper than 64 levels is refused.
std::optional<ScenePropertyValue> parseScenePropertyList(std::string_view xml, std::string& error);

// "{x,y}" and "{{x,y},{w,h}}" (spaces allowed), in the C locale; nullopt for anything else.
std::optional<Point> scenePointFromString(std::string_view text);
std::optional<Rect> sceneRectFromString(std::string_view text);

} // namespace platform
