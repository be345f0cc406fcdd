/*
 * Places a layer by its corner and turns it about its centre.
 */
#include "platform/scenegraph/SceneLayer.h"

namespace platform {

SceneLayer::SceneLayer()
{
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

} // namespace platform
