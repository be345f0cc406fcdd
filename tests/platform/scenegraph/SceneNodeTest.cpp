/*
 * Checks how scene nodes draw, transform, enter and leave, together with the director's shared
 * slot and the matrix stack they rely on. A visit walks the tree, pushes each node's transform on
 * the model-view stack and calls draw, which LoggingNode uses to record both the order and the
 * place of drawing. Nodes pick up the shared director when they are made, so the tests that need
 * one create it before their nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneDirector.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneNode.h"

using namespace platform;

namespace {

// Records its name into a shared log when drawn, and where its origin lands on the screen.
class LoggingNode : public SceneNode {
public:
    // The log is kept by reference, so it must outlive the node; the tests declare it before their
    // nodes for that reason.
    LoggingNode(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void draw() override
    {
        log_.push_back(name_);
        // During draw the top of the stack already includes the node's own transform, so applying
        // it to (0, 0) gives the node's origin in world coordinates.
        drawnOrigin = sceneMatrixApply(SceneMatrixStack::modelView().top(), {0, 0});
    }
    Point drawnOrigin;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(SceneNode, VisitsChildrenByZWithTiesInTheOrderAdded)
{
    std::vector<std::string> log;
    auto root = std::make_shared<LoggingNode>("root", log);
    const struct {
        const char* name;
        int z;
    } children[] = {{"b", 1}, {"a", -1}, {"c", 1}, {"d", 0}, {"e", -1}, {"f", 0}};
    for (const auto& child : children)
        root->addChild(std::make_shared<LoggingNode>(child.name, log), child.z);
    root->visit();
    // Children with a negative z come before their parent's own drawing, those with 0 or more
    // after it.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "e", "root", "d", "f", "b", "c"}));

    log.clear();
    root->reorderChild(root->children()[0], -1); // whichever is stored first moves behind "e"
    // No child was given a tag, so this finds one of them; which one does not matter, as each is a
    // leaf and hiding it takes exactly one entry from the seven.
    root->childByTag(SceneNode::noTag)->setVisible(false);
    root->visit();
    EXPECT_EQ(log.size(), 6u) << "a hidden node draws nothing";
}

TEST(SceneNode, TransformsMapIntoTheParentAndBackInTheOrderAnchorScaleTurnMove)
{
    auto parent = std::make_shared<SceneNode>();
    parent->setPosition({100, 50});
    parent->setScale(2);
    auto node = std::make_shared<SceneNode>();
    parent->addChild(node);
    node->setContentSize({20, 10});
    // The anchor is a fraction of the content size, here the point (10, 5) in the node's own
    // coordinates.
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition({10, 10});
    node->setRotation(90); // clockwise
    node->setScaleX(3);

    // The anchor sits at the position; the node's right edge midpoint lies 30 units along x,
    // which a clockwise quarter turn points downwards.
    const Point anchorInParent = node->nodeToParentTransform().apply({10, 5});
    EXPECT_NEAR(anchorInParent.x, 10, 1e-4f);
    EXPECT_NEAR(anchorInParent.y, 10, 1e-4f);
    // Step by step: (20, 5) less the anchor is (10, 0), scaled by 3 it is (30, 0), turned
    // clockwise it is (0, -30), and moved by (10, 10) it ends at (10, -20).
    const Point rightEdge = node->nodeToParentTransform().apply({20, 5});
    EXPECT_NEAR(rightEdge.x, 10, 1e-4f);
    EXPECT_NEAR(rightEdge.y, -20, 1e-4f);

    // The parent doubles (10, -20) to (20, -40) and moves it by (100, 50), which gives (120, 10).
    const Point world = node->convertToWorldSpace({20, 5});
    EXPECT_NEAR(world.x, 120, 1e-3f);
    EXPECT_NEAR(world.y, 10, 1e-3f);
    for (const Point p : {Point{0, 0}, Point{20, 5}, Point{-7.5f, 33}}) {
        const Point back = node->convertToNodeSpace(node->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }

    // What a visit pushes on the model-view stack is the same transform.
    std::vector<std::string> log;
    // Its origin sits at (20, 5) in the node, the point converted above, so drawing must land on
    // the same world position.
    auto probe = std::make_shared<LoggingNode>("probe", log);
    probe->setPosition({20, 5});
    node->addChild(probe);
    parent->visit();
    EXPECT_NEAR(probe->drawnOrigin.x, world.x, 1e-3f);
    EXPECT_NEAR(probe->drawnOrigin.y, world.y, 1e-3f);
    // Back to the single base entry, so the visit popped as often as it pushed.
    EXPECT_EQ(SceneMatrixStack::modelView().depth(), 1u);
}

TEST(SceneNode, EnterAndExitReachTheWholeSubtreeAndRemovalKeepsOrDropsIt)
{
    auto director = SceneDirector::createNewDirector();
    auto scene = Scene::make();
    auto layer = std::make_shared<SceneNode>();
    auto leaf = std::make_shared<SceneNode>();
    layer->addChild(leaf, 0, 42);
    scene->addChild(layer);
    EXPECT_FALSE(leaf->isRunning());
    scene->onEnter();
    EXPECT_TRUE(leaf->isRunning());
    EXPECT_EQ(layer->childByTag(42), leaf);
    EXPECT_EQ(layer->childByTag(43), nullptr);

    auto late = std::make_shared<SceneNode>();
    layer->addChild(late);
    EXPECT_TRUE(late->isRunning()) << "a child added to a running node enters at once";

    // Removal without clean-up stops the subtree but cuts only the link between scene and layer;
    // the leaf stays attached to the layer.
    scene->removeChild(layer, false);
    EXPECT_FALSE(leaf->isRunning());
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(leaf->parent(), layer.get());

    layer->removeAllChildren(true);
    EXPECT_TRUE(layer->children().empty());
    EXPECT_EQ(leaf->parent(), nullptr);

    auto again = std::make_shared<SceneNode>();
    EXPECT_EQ(again->director(), director) << "nodes bind to the shared director";
    SceneDirector::setSharedDirector(nullptr);
    // With the slot empty a node is still made, but it has no director.
    EXPECT_EQ(std::make_shared<SceneNode>()->director(), nullptr);
}

TEST(SceneDirector, WindowSizeAndTheSharedSlotLeaveOwnershipToTheCaller)
{
    auto director = SceneDirector::createNewDirector();
    EXPECT_EQ(SceneDirector::sharedDirector(), director);
    director->setSize({320, 480});
    EXPECT_EQ(director->winSize(), (Size{320, 480}));
    EXPECT_EQ(director->winSizeInPixels(), (Size{320, 480}));
    // The y axis is flipped against the window height: 480 - 30 = 450.
    EXPECT_EQ(director->convertToGL({10, 30}), (Point{10, 450}));
    EXPECT_EQ(SceneMatrixStack::projection().top(), sceneMatrixIdentity()) << "no projection is set";

    auto second = SceneDirector::createNewDirector();
    EXPECT_EQ(SceneDirector::sharedDirector(), second);
    // The slot can be pointed back at an earlier director, which is still alive because the caller
    // holds it.
    SceneDirector::setSharedDirector(director);
    EXPECT_EQ(SceneDirector::sharedDirector(), director);
    second.reset();
    director.reset();
    EXPECT_EQ(SceneDirector::sharedDirector(), nullptr) << "the slot does not keep a director alive";
}

TEST(SceneMatrixStack, PushPopMultiplyAndAnUnbalancedPop)
{
    SceneMatrixStack stack;
    stack.push();
    stack.multiply(sceneMatrixFromAffine(AffineTransform::makeTranslation(5, 0)));
    stack.multiply(sceneMatrixFromAffine(AffineTransform::makeScale(2, 2)));
    const Point p = sceneMatrixApply(stack.top(), {1, 1});
    // The scaling takes (1, 1) to (2, 2), then the translation takes that to (7, 2); the other
    // order would give (12, 2).
    EXPECT_EQ(p, (Point{7, 2})) << "the matrix multiplied last applies first";
    stack.pop();
    EXPECT_EQ(stack.top(), sceneMatrixIdentity());
    // Only the base entry is left here, and popping it has no effect, so top() stays valid.
    stack.pop();
    EXPECT_EQ(stack.depth(), 1u);
    EXPECT_EQ(stack.top(), sceneMatrixIdentity());
}

} // namespace
