/*
 * Gives a scene a centred anchor that its positioning ignores.
 */
#include "platform/scenegraph/Scene.h"

namespace platform {

Scene::Scene()
{
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

} // namespace platform
