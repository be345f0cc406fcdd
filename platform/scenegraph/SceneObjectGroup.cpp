/*
 * Looks up tile-map objects by name and their text properties by key, and reads a property as an
 * integer when its whole text is one.
 */
#include "platform/scenegraph/SceneObjectGroup.h"

#include <charconv>

namespace platform {

std::optional<std::string> SceneTileObject::property(std::string_view name) const
{
    const auto found = properties.find(name);
    if (found == properties.end())
        return std::nullopt;
    return found->second;
}

std::optional<int> SceneTileObject::intProperty(std::string_view name) const
{
    const auto text = property(name);
    if (!text)
        return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, value);
    // Both tests matter: from_chars stops at the first character it cannot use, so "12px" yields
    // 12 without an error but with ptr short of end.
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

const SceneTileObject* SceneObjectGroup::objectNamed(std::string_view name) const
{
    for (const auto& object : objects_)
        if (object.name == name)
            return &object;
    return nullptr;
}

} // namespace platform
