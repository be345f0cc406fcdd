// Property lists: the games' sprite-frame lists and scene descriptions, with the point and
// rectangle texts their entries hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scenegraph/ScenePropertyList.h"

namespace {

// Walks the whole tree depth first. Each string is tried both as a point and as a rectangle,
// whatever its key, since the list does not say which is meant.
void readTexts(const platform::ScenePropertyValue& value)
{
    if (const std::string* text = value.asString()) {
        (void)platform::scenePointFromString(*text);
        (void)platform::sceneRectFromString(*text);
    }
    if (const auto* entries = value.asDictionary())
        for (const auto& entry : *entries)
            readTexts(entry.value);
    if (const auto* items = std::get_if<platform::ScenePropertyValue::Array>(&value.value))
        for (const auto& item : *items)
            readTexts(item);
}

} // namespace

// The text is a view of the input bytes with no terminator, so the parser has to go by its length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto list = platform::parseScenePropertyList(text, error))
        readTexts(*list);
    return 0;
}
