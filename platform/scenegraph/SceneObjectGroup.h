#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

// An object of a tile map: its rectangle in the map's pixels, the origin at the object's lower
// left and y upwards (the file counts y down from the map's top), and its properties as text.
struct SceneTileObject {
    std::string name;
    std::string type;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    std::map<std::string, std::string, std::less<>> properties;

    std::optional<std::string> property(std::string_view name) const;
    // The property read as a whole number; nullopt when it is missing or is not one.
    std::optional<int> intProperty(std::string_view name) const;
};

// A named group of map objects.
class SceneObjectGroup {
public:
    SceneObjectGroup(std::string name, std::vector<SceneTileObject> objects)
        : name_(std::move(name)), objects_(std::move(objects)) {}

    const std::string& name() const { return name_; }
    const std::vector<SceneTileObject>& objects() const { return objects_; }
    // The first object of that name, else nullptr.
    const SceneTileObject* objectNamed(std::string_view name) const;

private:
    std::string name_;
    std::vector<SceneTileObject> objects_;
};

} // namespace platform
