#pragma once

#include <vector>

#include "platform/scenegraph/SceneNode.h"

namespace platform {

// One touch as a layer sees it: its place in the scene's root space (the space the scene
// node's own transform maps from, clip space in an effect host). Take it into a node's space with
// node.convertToNodeSpace(touch.location).
struct SceneTouch {
    Point location;
};

// A node that takes touches while touches are enabled: the host hands each touch to the layer's
// began, moved and ended handlers as a set.
class SceneLayer : public SceneNode {
public:
    SceneLayer();

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

    virtual void touchesBegan(const std::vector<SceneTouch>& /*touches*/) {}
    virtual void touchesMoved(const std::vector<SceneTouch>& /*touches*/) {}
    virtual void touchesEnded(const std::vector<SceneTouch>& /*touches*/) {}

private:
    bool touchEnabled_ = false;
};

} // namespace platform
