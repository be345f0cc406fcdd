/*
 * Implements the scene tree: parents own their children through shared pointers, and children
 * point back with a raw parent pointer that is cleared on detach or when the parent dies. Entering
 * and leaving run down the tree and resume or pause each node's timers and actions, whereas
 * cleanup removes them. Those live in the director the node was bound to at construction, held
 * weakly, so without a director the calls do nothing. Visiting multiplies each node's cached
 * transform onto the model-view stack and draws the children in z order around the node itself.
 */
#include "platform/scenegraph/SceneNode.h"

#include <algorithm>
#include <cmath>

#include "platform/scenegraph/SceneAction.h"
#include "platform/scenegraph/SceneActionManager.h"
#include "platform/scenegraph/SceneDirector.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneScheduler.h"

namespace platform {
namespace {

// One counter serves all nodes, so no two arrivals are equal and siblings with the same z have a
// definite order even though std::sort is not stable.
std::uint64_t nextOrderOfArrival()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

} // namespace

// The binding is made once: a later change of the shared director does not move existing nodes,
// and a node built while the slot is empty stays without one.
SceneNode::SceneNode() : director_(SceneDirector::sharedDirector()) {}

SceneNode::~SceneNode()
{
    // Children held elsewhere outlive this node and must not keep a dangling parent pointer; with
    // it cleared, they can also be added to another node.
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (auto director = director_.lock()) {
        director->scheduler().unscheduleAll(*this);
        director->actionManager().removeAllActions(*this);
    }
}

void SceneNode::addChild(const std::shared_ptr<SceneNode>& child, int z, int tag)
{
    // A child that still has a parent is refused, not moved; it has to be removed from the old
    // parent first.
    if (!child || child.get() == this || child->parent_ != nullptr)
        return;
    child->parent_ = this;
    child->zOrder_ = z;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenSorted_ = false;
    // Under a node that is not running, the child waits and enters when onEnter() comes down the
    // tree.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void SceneNode::detachChild(std::size_t index, bool cleanup)
{
    // Held until the end: the child may be the last reference to the caller's node.
    const std::shared_ptr<SceneNode> child = children_[index];
    // Exit and cleanup run while the child is still attached, so its handlers can reach the
    // parent.
    if (child->running_)
        child->onExit();
    // Without cleanup, timers and actions are only paused, and adding the child to a running node
    // resumes them.
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SceneNode::removeChild(const std::shared_ptr<SceneNode>& child, bool cleanup) { removeChild(child.get(), cleanup); }

void SceneNode::removeChild(SceneNode* child, bool cleanup)
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void SceneNode::removeChildByTag(int tag, bool cleanup)
{
    if (auto child = childByTag(tag))
        removeChild(child.get(), cleanup);
}

void SceneNode::removeFromParent(bool cleanup)
{
    if (parent_ != nullptr)
        parent_->removeChild(this, cleanup);
}

void SceneNode::removeAllChildren(bool cleanup)
{
    // A child's exit handler may release the last reference to this node while the loop still
    // needs it.
    const auto keepAlive = weak_from_this().lock();
    // Testing the live list again each round also removes children that handlers add meanwhile.
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanup);
}

std::shared_ptr<SceneNode> SceneNode::childByTag(int tag) const
{
    // With duplicate tags, the first in the list wins; the list is in arrival order until
    // sortedChildren() reorders it in place by z.
    for (const auto& child : children_)
        if (child->tag_ == tag)
            return child;
    return nullptr;
}

void SceneNode::reorderChild(const std::shared_ptr<SceneNode>& child, int z)
{
    if (!child || child->parent_ != this)
        return;
    child->zOrder_ = z;
    // A new arrival number puts the child after siblings of equal z: for A (1) and B (2) at z 0,
    // reordering A to 0 makes it 3, and B is drawn first.
    child->orderOfArrival_ = nextOrderOfArrival();
    childrenSorted_ = false;
}

const std::vector<std::shared_ptr<SceneNode>>& SceneNode::sortedChildren()
{
    if (!childrenSorted_) {
        std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
            return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
        });
        childrenSorted_ = true;
    }
    return children_;
}

void SceneNode::onEnter()
{
    // Set before the children enter, so a child added by a handler enters through addChild(); the
    // copied list below leaves it out and it does not enter twice.
    running_ = true;
    resumeSchedulerAndActions();
    const auto children = children_;
    for (const auto& child : children)
        child->onEnter();
}

void SceneNode::onEnterTransitionDidFinish()
{
    const auto children = children_;
    for (const auto& child : children)
        child->onEnterTransitionDidFinish();
}

void SceneNode::onExit()
{
    // Cleared first, so timers and actions that exit handlers start on this node begin paused.
    running_ = false;
    pauseSchedulerAndActions();
    const auto children = children_;
    for (const auto& child : children)
        child->onExit();
}

void SceneNode::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    const auto children = children_;
    for (const auto& child : children)
        child->cleanup();
}

void SceneNode::pauseSchedulerAndActions()
{
    if (auto director = director_.lock()) {
        director->scheduler().pauseTarget(*this);
        director->actionManager().pauseTarget(*this);
    }
}

void SceneNode::resumeSchedulerAndActions()
{
    if (auto director = director_.lock()) {
        director->scheduler().resumeTarget(*this);
        director->actionManager().resumeTarget(*this);
    }
}

void SceneNode::visit()
{
    visitChildrenAround([this] { draw(); });
}

void SceneNode::visitChildrenAround(const std::function<void()>& drawSelf)
{
    // Hiding a node hides its whole subtree, since its children are not visited either.
    if (!visible_)
        return;
    SceneMatrixStack& modelView = SceneMatrixStack::modelView();
    modelView.push();
    modelView.multiply(sceneMatrixFromAffine(nodeToParentTransform()));
    // A copy: drawing may add or remove children (a callback node may run game code).
    const std::vector<std::shared_ptr<SceneNode>> children = sortedChildren();
    // One index runs through both loops: children at z -2, -1, 0 and 3 are drawn as -2, -1, this
    // node, 0, 3.
    std::size_t i = 0;
    // A child removed by an earlier one's drawing is not drawn any more.
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        if (children[i]->parent_ == this)
            children[i]->visit();
    drawSelf();
    for (; i < children.size(); ++i)
        if (children[i]->parent_ == this)
            children[i]->visit();
    modelView.pop();
}

void SceneNode::setPosition(Point position)
{
    position_ = position;
    transformDirty_ = true;
}

void SceneNode::setAnchorPoint(Point anchor)
{
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void SceneNode::setContentSize(Size size)
{
    contentSize_ = size;
    transformDirty_ = true;
}

void SceneNode::setScaleX(float scale)
{
    scaleX_ = scale;
    transformDirty_ = true;
}

void SceneNode::setScaleY(float scale)
{
    scaleY_ = scale;
    transformDirty_ = true;
}

void SceneNode::setRotation(float degrees)
{
    rotation_ = degrees;
    transformDirty_ = true;
}

void SceneNode::setIgnoreAnchorPointForPosition(bool ignore)
{
    ignoreAnchorPointForPosition_ = ignore;
    transformDirty_ = true;
}

// Rebuilt only after a setter has marked it dirty. Just this node's own matrix is cached, so
// moving a parent needs no invalidation in its children.
AffineTransform SceneNode::nodeToParentTransform() const
{
    if (!transformDirty_)
        return transform_;
    const Point anchorInPoints{anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    // Anchor to the origin, scale, turn clockwise, then move to the position; a node placed by its
    // corner moves its anchor along with it.
    Point offset = position_;
    // With position (10, 20), size 100 x 40, anchor (0.5, 0.5) and scale 2, the offset becomes
    // (110, 60); unrotated, tx = 110 - 2 * 50 = 10 and ty = 60 - 2 * 20 = 20, so the corner lands
    // on the position.
    if (ignoreAnchorPointForPosition_)
        offset = offset + Point{anchorInPoints.x * scaleX_, anchorInPoints.y * scaleY_};
    // Negated because a positive angle turns counterclockwise with y up, while rotation_ counts
    // clockwise degrees.
    const float radians = -rotation_ * degreesToRadians;
    const float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    t.tx = offset.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = offset.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform SceneNode::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    // Goes from the nearest parent outwards, so the root's transform is applied last.
    for (const SceneNode* p = parent_; p != nullptr; p = p->parent_)
        t = t.concat(p->nodeToParentTransform());
    return t;
}

void SceneNode::scheduleUpdate()
{
    // Registered as paused while the node is not running; onEnter() resumes it. The timers and
    // actions below follow the same rule.
    if (auto director = director_.lock())
        director->scheduler().scheduleUpdate(*this, !running_);
}

void SceneNode::unscheduleUpdate()
{
    if (auto director = director_.lock())
        director->scheduler().unscheduleUpdate(*this);
}

void SceneNode::schedule(const std::string& name, float interval, Timer timer)
{
    if (auto director = director_.lock())
        director->scheduler().schedule(*this, name, interval, std::move(timer), !running_);
}

void SceneNode::scheduleOnce(const std::string& name, float delay, Timer timer)
{
    if (auto director = director_.lock())
        director->scheduler().scheduleOnce(*this, name, delay, std::move(timer), !running_);
}

void SceneNode::unschedule(const std::string& name)
{
    if (auto director = director_.lock())
        director->scheduler().unschedule(*this, name);
}

void SceneNode::unscheduleAllSelectors()
{
    if (auto director = director_.lock())
        director->scheduler().unscheduleAll(*this);
}

bool SceneNode::isScheduled(const std::string& name) const
{
    auto director = director_.lock();
    return director && director->scheduler().isScheduled(*this, name);
}

// The action is handed back even when there is no director, in which case it has not been started.
std::shared_ptr<SceneAction> SceneNode::runAction(std::shared_ptr<SceneAction> action)
{
    if (auto director = director_.lock())
        director->actionManager().addAction(action, *this, !running_);
    return action;
}

void SceneNode::stopAllActions()
{
    if (auto director = director_.lock())
        director->actionManager().removeAllActions(*this);
}

void SceneNode::stopAction(const std::shared_ptr<SceneAction>& action)
{
    // The action is matched by identity alone, so this also stops one running on another node of
    // the same director.
    if (auto director = director_.lock())
        director->actionManager().removeAction(action);
}

int SceneNode::numberOfRunningActions() const
{
    auto director = director_.lock();
    return director ? director->actionManager().numberOfRunningActions(*this) : 0;
}

} // namespace platform
