#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

class SceneAction;
class SceneDirector;

// A node of the 2D scene graph: a placement (position of its anchor point in the parent's space,
// content size, x and y scale, rotation in degrees clockwise), visibility, opacity, z order and
// tag, and the children it owns. Visiting draws the node's children of negative z, then the node
// itself, then the others; children of equal z draw in the order they were added.
//
// A node belongs to the director that was the shared one when it was made: that director's
// scheduler runs its updates and timers and its action manager its actions. They run only while
// the node is in a running scene (between onEnter and onExit); removing a node with clean-up
// cancels them. A node is held by shared_ptr; its timers and actions are dropped when it goes.
//
// Everything here runs on the thread that draws the scene (the render queue, under the GL lock)
// or under the hosting effect's lock; nothing locks on its own.
class SceneNode : public std::enable_shared_from_this<SceneNode> {
public:
    using Timer = std::function<void(float elapsed)>;
    static constexpr int noTag = -1;

    SceneNode();
    virtual ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // The tree.
    void addChild(const std::shared_ptr<SceneNode>& child) { addChild(child, child ? child->zOrder_ : 0); }
    void addChild(const std::shared_ptr<SceneNode>& child, int z) { addChild(child, z, child ? child->tag_ : noTag); }
    virtual void addChild(const std::shared_ptr<SceneNode>& child, int z, int tag);
    // Clean-up stops the child's (and its descendants') actions and timers for good.
    virtual void removeChild(const std::shared_ptr<SceneNode>& child, bool cleanup);
    void removeChild(SceneNode* child, bool cleanup);
    void removeChildByTag(int tag, bool cleanup);
    void removeFromParent(bool cleanup);
    virtual void removeAllChildren(bool cleanup);
    // The first child with that tag, else nullptr.
    std::shared_ptr<SceneNode> childByTag(int tag) const;
    const std::vector<std::shared_ptr<SceneNode>>& children() const { return children_; }
    // The children in drawing order: by z, equal z in the order they were added.
    const std::vector<std::shared_ptr<SceneNode>>& sortedChildren();
    SceneNode* parent() const { return parent_; }
    void reorderChild(const std::shared_ptr<SceneNode>& child, int z);

    // Life in a running scene.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops every action and timer of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Drawing.
    virtual void visit();
    virtual void draw() {}

    // Placement.
    Point position() const { return position_; }
    virtual void setPosition(Point position);
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point anchor);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Both scales; scale() answers the x scale.
    float scale() const { return scaleX_; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    // Places the node by its lower left corner rather than its anchor (scenes and layers).
    bool ignoresAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    int zOrder() const { return zOrder_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Transforms: node space to the parent's, its inverse, and through all ancestors to the
    // scene's root space (which the host maps straight to clip space).
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Point convertToNodeSpace(Point worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    Point convertToWorldSpace(Point nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

    // Scheduling, on the node's director. The per-frame update calls update(dt) every tick.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // A repeating timer: skipped at the first tick, then fired with the summed time once the sum
    // reaches the interval. Scheduling a name again only changes its interval.
    void schedule(const std::string& name, float interval, Timer timer);
    // Fires once, `delay` seconds after the first tick that follows.
    void scheduleOnce(const std::string& name, float delay, Timer timer);
    void unschedule(const std::string& name);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& name) const;

    // Actions, on the node's director.
    std::shared_ptr<SceneAction> runAction(std::shared_ptr<SceneAction> action);
    void stopAllActions();
    void stopAction(const std::shared_ptr<SceneAction>& action);
    int numberOfRunningActions() const;

    std::shared_ptr<SceneDirector> director() const { return director_.lock(); }

protected:
    // Visits the children of negative z, calls draw(), visits the rest; the transform is pushed.
    void visitChildrenAround(const std::function<void()>& drawSelf);

private:
    void detachChild(std::size_t index, bool cleanup);
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    std::weak_ptr<SceneDirector> director_;
    SceneNode* parent_ = nullptr;
    std::vector<std::shared_ptr<SceneNode>> children_;
    bool childrenSorted_ = true;
    std::uint64_t orderOfArrival_ = 0;

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    int zOrder_ = 0;
    int tag_ = noTag;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

} // namespace platform
