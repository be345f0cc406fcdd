#pragma once

#include <memory>

#include "platform/scenegraph/SceneNode.h"

namespace platform {

// The root of a scene: placed by its lower left corner, its transform is the one the host sets
// to map the game's design units into clip space.
class Scene : public SceneNode {
public:
    Scene();
    static std::shared_ptr<Scene> make() { return std::make_shared<Scene>(); }
};

} // namespace platform
