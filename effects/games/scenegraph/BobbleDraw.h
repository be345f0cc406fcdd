#pragma once

#include <memory>

#include "platform/scenegraph/SceneMatrix.h"

namespace platform {
class SceneNode;
}

// A bubble met during the scene visit: its node and the projection × model-view it was visited
// with, drawn after the visit with the other bubbles of its colour.
struct BobbleDraw {
    std::shared_ptr<platform::SceneNode> node;
    platform::SceneMatrix matrix;
};
