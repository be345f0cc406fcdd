/*
 * Turns property-list XML into a tree of ScenePropertyValue, and reads points and rectangles from
 * their brace notation. The parser finds the first element under the plist root, and readValue
 * descends from there, building arrays and dictionaries from the values its recursive calls
 * return. A failure at any depth fills the shared error string and unwinds as nullopt, so no
 * partial tree gets out. The brace readers share one cursor, pos, which each small step moves
 * forward.
 */
#include "platform/scenegraph/ScenePropertyList.h"

#include <charconv>
#include <cstring>

#include <pugixml.hpp>

namespace platform {
namespace {

constexpr int maxDepth = 64;

std::optional<ScenePropertyValue> readValue(const pugi::xml_node& node, int depth, std::string& error)
{
    // The outermost value has depth 0, so depth 64 is still read and 65 is refused. The limit
    // bounds the recursion, and so the stack that a hostile or broken document can use.
    if (depth > maxDepth) {
        error = "nests too deeply";
        return std::nullopt;
    }
    const std::string_view name = node.name();
    ScenePropertyValue out;
    if (name == "string" || name == "date" || name == "data") {
        // An element without text gives an empty string, not an error.
        out.value = std::string(node.child_value());
    } else if (name == "integer" || name == "real") {
        const std::string text = node.child_value();
        double number = 0;
        const char* begin = text.c_str();
        // from_chars does not skip leading white space itself, so a number on its own line inside
        // the element would otherwise be refused.
        while (*begin == ' ' || *begin == '\n' || *begin == '\t' || *begin == '\r')
            ++begin;
        const char* end = text.c_str() + text.size();
        if (std::from_chars(begin, end, number).ec != std::errc()) {
            error = "has a malformed number \"" + text + "\"";
            return std::nullopt;
        }
        // Integers are stored as double too, so whole numbers are exact up to 2^53.
        out.value = number;
    } else if (name == "true" || name == "false") {
        out.value = name == "true";
    } else if (name == "array") {
        ScenePropertyValue::Array array;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            auto item = readValue(child, depth + 1, error);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        out.value = std::move(array);
    } else if (name == "dict") {
        ScenePropertyValue::Dictionary dictionary;
        std::string key;
        // Tells whether a key is waiting for its value. Keys and values must alternate: a second
        // key in a row or a value with no key before it fails the whole list.
        bool haveKey = false;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) {
                    error = "has the key \"" + key + "\" without a value";
                    return std::nullopt;
                }
                key = child.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                error = "has a dictionary value without a key";
                return std::nullopt;
            }
            auto item = readValue(child, depth + 1, error);
            if (!item)
                return std::nullopt;
            // A repeated key is not merged: both entries stay in file order, and find answers the
            // first.
            dictionary.push_back({key, std::move(*item)});
            haveKey = false;
        }
        out.value = std::move(dictionary);
    } else {
        error = "has an element <" + std::string(name) + "> that a property list cannot hold";
        return std::nullopt;
    }
    return out;
}

// Reads a float at `pos`, skipping spaces first; advances past it.
bool readNumber(std::string_view text, std::size_t& pos, float& value)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    // from_chars ignores the locale, so the decimal separator is a point everywhere. On failure
    // pos has already moved past the spaces, which is harmless because callers give up at the
    // first failure.
    const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return false;
    pos = static_cast<std::size_t>(result.ptr - text.data());
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

bool readPair(std::string_view text, std::size_t& pos, float& a, float& b)
{
    // The && chain fixes the order of reading and stops at the first mismatch. For "{3, 4}" pos
    // goes 1, 2, 3, then over the space to 5 and finally 6, the end of the text. A failure may
    // leave a already written, so callers discard the result.
    return expect(text, pos, '{') && readNumber(text, pos, a) && expect(text, pos, ',') &&
           readNumber(text, pos, b) && expect(text, pos, '}');
}

bool atEnd(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    // Text left over after the closing brace, as in "{1,2}x", makes the whole string invalid.
    return pos == text.size();
}

} // namespace

const ScenePropertyValue* ScenePropertyValue::find(std::string_view key) const
{
    const Dictionary* dictionary = asDictionary();
    if (dictionary == nullptr)
        return nullptr;
    // A linear search; the pointer returned points into this dictionary and lasts only while the
    // dictionary is unchanged.
    for (const auto& [name, item] : *dictionary)
        if (name == key)
            return &item;
    return nullptr;
}

std::optional<ScenePropertyValue> parseScenePropertyList(std::string_view xml, std::string& error)
{
    pugi::xml_document document;
    // load_buffer parses a copy of its own, so xml stays untouched. The document dies on return,
    // which is why readValue copies text into strings.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("is not XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    const pugi::xml_node root = document.child("plist");
    pugi::xml_node value;
    for (const pugi::xml_node& child : root.children())
        if (child.type() == pugi::node_element) {
            value = child;
            break;
        }
    // A missing plist gives a null node whose child range is empty, so the loop above is harmless
    // and both cases can be tested here.
    if (!root || !value) {
        error = "is not a property list";
        return std::nullopt;
    }
    return readValue(value, 0, error);
}

std::optional<Point> scenePointFromString(std::string_view text)
{
    std::size_t pos = 0;
    Point p;
    if (!readPair(text, pos, p.x, p.y) || !atEnd(text, pos))
        return std::nullopt;
    return p;
}

std::optional<Rect> sceneRectFromString(std::string_view text)
{
    std::size_t pos = 0;
    Rect r;
    // The outer braces are read here and the two inner pairs by readPair: "{{1,2},{3,4}}" gives
    // origin 1,2 and size 3,4.
    if (!expect(text, pos, '{') || !readPair(text, pos, r.origin.x, r.origin.y) || !expect(text, pos, ',') ||
        !readPair(text, pos, r.size.width, r.size.height) || !expect(text, pos, '}') || !atEnd(text, pos))
        return std::nullopt;
    return r;
}

} // namespace platform
