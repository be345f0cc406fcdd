/*
 * Ticks a director's scheduler by hand and checks when node timers, per-frame updates and actions
 * run. The fixture supplies a director with an entered scene, addNode() hangs running nodes in it,
 * and tick() passes one time step to everything scheduled there. A timer spends its first tick on
 * starting, then adds up time and fires once the sum reaches its interval. The later tests change
 * timers and nodes from inside callbacks or move nodes in and out of the running scene, where the
 * order of calls decides what still fires.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneAction.h"
#include "platform/scenegraph/SceneDirector.h"
#include "platform/scenegraph/SceneScheduler.h"

using namespace platform;

namespace {

// A director with a running scene; nodes made while it lives bind to its director.
class SceneSchedulerTest : public ::testing::Test {
protected:
    // The director must exist before the scene, since nodes bind to the shared one when they are
    // made. The scene is entered here because timers of nodes outside a running scene do not
    // advance.
    void SetUp() override
    {
        director = SceneDirector::createNewDirector();
        scene = Scene::make();
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        director->pushScene(scene);
    }
    void TearDown() override { SceneDirector::setSharedDirector(nullptr); }

    // The node is running on return. The scene holds a reference too, so it lives on if the caller
    // drops its own.
    std::shared_ptr<SceneNode> addNode()
    {
        auto node = std::make_shared<SceneNode>();
        scene->addChild(node);
        return node;
    }
    void tick(float dt) { director->scheduler().update(dt); }

    std::shared_ptr<SceneDirector> director;
    std::shared_ptr<Scene> scene;
};

// One row of the timer table: the ticks fed in and the firings they must cause, which are fewer
// than the ticks because the first one never fires.
struct TimerCase {
    const char* name;
    float interval;
    std::vector<float> ticks;
    std::vector<float> firings; // the elapsed time each firing is given
};

TEST_F(SceneSchedulerTest, RepeatingTimersSkipTheFirstTickAndFireAtMostOncePerTickWithTheSum)
{
    const float frame = 1.0f / 60;
    // In the long tick case the starting 0.01 is not counted, and 0.05 + 0.5 = 0.55 fires once
    // although five intervals fit in it. In the case after it 0.3 is skipped, 0.2 is short of 0.25
    // and 0.4 fires; the sum then restarts from 0, so the 0.15 left over is lost.
    const TimerCase cases[] = {
        {"the first tick only starts the timer", 0.1f, {0.2f, 0.2f}, {0.2f}},
        {"a 0.01 s timer fires once a frame", 0.01f, {frame, frame, frame, frame}, {frame, frame, frame}},
        {"a long tick fires once with the whole sum", 0.1f, {0.01f, 0.05f, 0.5f}, {0.55f}},
        {"the sum starts again from 0 after a firing", 0.25f, {0.3f, 0.2f, 0.2f, 0.2f, 0.2f}, {0.4f, 0.4f}},
        {"an interval of 0 fires every tick after the first", 0, {0.1f, 0.02f, 0.03f}, {0.02f, 0.03f}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = addNode();
        std::vector<float> firings;
        node->schedule("timer", c.interval, [&](float elapsed) { firings.push_back(elapsed); });
        for (const float dt : c.ticks)
            tick(dt);
        // Must stop the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(firings.size(), c.firings.size());
        for (std::size_t i = 0; i < firings.size(); ++i)
            EXPECT_NEAR(firings[i], c.firings[i], 1e-5f);
        // Clean-up cancels the timer, whose callback refers to this round's firings; left running,
        // it would write to a dead vector in the next case.
        node->removeFromParent(true);
    }
}

TEST_F(SceneSchedulerTest, SchedulingAgainOnlyChangesTheInterval)
{
    auto node = addNode();
    std::vector<std::string> calls;
    node->schedule("timer", 1.0f, [&](float elapsed) { calls.push_back("first " + std::to_string(elapsed)); });
    tick(0.5f); // first tick
    tick(0.5f); // sum 0.5 of 1.0
    // Same key, so the existing timer is adjusted and no second one is added. With the old
    // interval of 1.0 the sum of 0.7 would not fire yet.
    node->schedule("timer", 0.6f, [&](float) { calls.push_back("replacement"); });
    tick(0.2f); // sum 0.7 reaches the new interval; the sum and the callback were kept
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("first 0.7", 0), 0u) << calls[0];
    EXPECT_EQ(director->scheduler().timerCount(), 1u);
}

TEST_F(SceneSchedulerTest, OneShotsFireOnceAfterTheirDelay)
{
    auto node = addNode();
    std::vector<float> firings;
    node->scheduleOnce("once", 0.3f, [&](float elapsed) { firings.push_back(elapsed); });
    // The first 0.1 only starts the timer, then 0.2 is too short and 0.4 passes 0.3. The two ticks
    // left over would show a second firing.
    for (const float dt : {0.1f, 0.2f, 0.2f, 0.2f, 0.2f})
        tick(dt);
    ASSERT_EQ(firings.size(), 1u);
    EXPECT_NEAR(firings[0], 0.4f, 1e-5f);
    EXPECT_FALSE(node->isScheduled("once"));
}

class CountingNode : public SceneNode {
public:
    // Stores the step of each per-frame update, so both the number of calls and their values can
    // be checked.
    void update(float dt) override { steps.push_back(dt); }
    std::vector<float> steps;
};

TEST_F(SceneSchedulerTest, PerFrameUpdatesRunEveryTickFromTheFirst)
{
    auto node = std::make_shared<CountingNode>();
    scene->addChild(node);
    node->scheduleUpdate();
    // Unlike a timer, a per-frame update has no starting tick, so this 0.1 is already delivered.
    tick(0.1f);
    tick(0.2f);
    node->unscheduleUpdate();
    tick(0.3f);
    EXPECT_EQ(node->steps, (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(SceneSchedulerTest, ANodeRemovingItselfWhileFiringStopsItsOtherTimersButNotOthers)
{
    auto doomed = addNode();
    auto other = addNode();
    std::weak_ptr<SceneNode> watch = doomed;
    std::vector<std::string> calls;
    int tagAfterRemoval = 0;
    doomed->setTag(7);
    SceneNode* raw = doomed.get();
    // The callback takes a raw pointer by value; a shared one would make the timer an owner of its
    // own node and blur the expiry check at the end.
    doomed->schedule("remove", 0, [&, raw](float) {
        calls.push_back("remove");
        raw->removeFromParent(true);
        tagAfterRemoval = raw->tag(); // still alive until the callback returns
    });
    doomed->schedule("later", 0, [&](float) { calls.push_back("later"); });
    other->schedule("other", 0, [&](float) { calls.push_back("other"); });
    // Leaves the scene as the owner, so the removal inside the callback gives up the last
    // reference held outside the scheduler.
    doomed.reset();
    tick(0.1f);
    tick(0.1f);
    tick(0.1f);
    // The first tick starts the three timers. On the second "remove" fires and cancels "later"
    // before its turn, while "other" still fires; on the third only "other" is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"remove", "other", "other"}));
    EXPECT_EQ(tagAfterRemoval, 7);
    EXPECT_TRUE(watch.expired());
}

TEST_F(SceneSchedulerTest, TimersScheduledOrCancelledByACallbackTakeEffectFromTheNextTick)
{
    auto node = addNode();
    std::vector<std::string> calls;
    node->schedule("chain", 0, [&](float) {
        calls.push_back("chain");
        // A callback may cancel its own timer while it runs: the lines after this one still use
        // what it captured.
        node->unschedule("chain");
        node->unschedule("victim");
        node->schedule("child", 0, [&](float) { calls.push_back("child"); });
    });
    node->schedule("victim", 0, [&](float) { calls.push_back("victim"); });
    tick(0.1f); // first tick of both
    tick(0.1f); // chain fires, victim is cancelled before its turn, child is born
    tick(0.1f); // child's first tick
    tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"chain", "child"}));
}

TEST_F(SceneSchedulerTest, CleanUpCancelsTimersAndActionsAndPlainRemovalOnlyPausesThem)
{
    auto node = addNode();
    auto child = std::make_shared<SceneNode>();
    node->addChild(child);
    int fired = 0;
    child->schedule("timer", 0, [&](float) { ++fired; });
    child->runAction(SceneMoveTo::make(1.0f, {10, 0}));
    tick(0.1f);
    tick(0.1f);
    EXPECT_EQ(fired, 1);

    // Without clean-up the timer stays registered but stops getting time.
    node->removeChild(child, false);
    tick(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(child->isScheduled("timer"));
    const Point paused = child->position();
    node->addChild(child);
    // One tick is enough to fire again: the timer resumes where it paused and needs no new
    // starting tick. The move goes on as well.
    tick(0.1f);
    EXPECT_EQ(fired, 2);
    EXPECT_GT(child->position().x, paused.x);

    node->removeFromParent(true); // clean-up reaches the child too
    EXPECT_FALSE(child->isScheduled("timer"));
    EXPECT_EQ(child->numberOfRunningActions(), 0);
}

TEST_F(SceneSchedulerTest, NodesOutsideARunningSceneWaitForTheirEnter)
{
    auto node = std::make_shared<SceneNode>();
    int fired = 0;
    node->schedule("timer", 0, [&](float) { ++fired; });
    tick(0.1f);
    tick(0.1f);
    EXPECT_EQ(fired, 0);
    // The ticks spent waiting did not count, so after entering the timer still needs its starting
    // tick before it can fire.
    scene->addChild(node);
    tick(0.1f); // the timer's first tick
    tick(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SceneSchedulerTest, TwoDirectorsKeepTheirOwnClocks)
{
    auto first = addNode();
    // Creating a second director also takes over the shared slot, so the scene and node made next
    // bind to it while the first node keeps the fixture's director.
    auto otherDirector = SceneDirector::createNewDirector();
    auto otherScene = Scene::make();
    otherScene->onEnter();
    auto second = std::make_shared<SceneNode>();
    otherScene->addChild(second);
    int firstFired = 0, secondFired = 0;
    first->schedule("timer", 0, [&](float) { ++firstFired; });
    second->schedule("timer", 0, [&](float) { ++secondFired; });
    for (int i = 0; i < 3; ++i)
        tick(0.1f);
    // This is the second timer's starting tick, so it has not fired. Had it shared the other
    // clock, the three ticks above would have fired it.
    otherDirector->scheduler().update(0.1f);
    EXPECT_EQ(firstFired, 2);
    EXPECT_EQ(secondFired, 0);
    EXPECT_EQ(second->director(), otherDirector);
}

} // namespace
