/*
 * Drives scene graph actions by feeding chosen time steps to a director's scheduler and checks the
 * sprite after known sums of time. The fixture builds a new director, an entered scene and one
 * sprite for each test, so an action started with runAction advances as soon as run() ticks the
 * scheduler. No real clock is involved, so the expected values follow by hand from the start
 * value, the end value and the share of the duration that has gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneAction.h"
#include "platform/scenegraph/SceneAnimation.h"
#include "platform/scenegraph/SceneDirector.h"
#include "platform/scenegraph/SceneScheduler.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneSpriteFrame.h"

using namespace platform;

namespace {

class SceneActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The director comes first because nodes bind to the shared director when they are made; a
        // sprite made earlier would not follow the scheduler that run() drives.
        director = SceneDirector::createNewDirector();
        scene = Scene::make();
        scene->onEnter();
        sprite = std::make_shared<SceneSprite>();
        scene->addChild(sprite);
    }
    void TearDown() override { SceneDirector::setSharedDirector(nullptr); }
    // Ticks by dt until seconds is covered. The 1e-6 slack keeps rounding from adding a tick, so
    // run(0.4f, 0.2f) makes two updates. A dt that does not divide seconds overshoots, and dt must
    // be above 0 or the loop does not end.
    void run(float seconds, float dt)
    {
        for (float t = 0; t < seconds - 1e-6f; t += dt)
            director->scheduler().update(dt);
    }

    std::shared_ptr<SceneDirector> director;
    std::shared_ptr<Scene> scene;
    std::shared_ptr<SceneSprite> sprite;
};

TEST_F(SceneActionTest, MovesScalesAndFadesProportionallyToTheTimeGone)
{
    sprite->setPosition({10, 20});
    sprite->setOpacity(200);
    sprite->runAction(SceneMoveTo::make(1.0f, {30, 0}));
    sprite->runAction(SceneScaleTo::make(0.5f, 3.0f));
    sprite->runAction(SceneFadeOut::make(2.0f));
    // Two ticks make 0.25 s. A quarter of the move gives x = 10 + 20 / 4 = 15 and y = 20 - 20 / 4
    // = 15, half of the scaling from 1 to 3 gives 2, and an eighth of the fade takes 25 off 200.
    run(0.25f, 0.125f);
    EXPECT_NEAR(sprite->position().x, 15, 1e-4f);
    EXPECT_NEAR(sprite->position().y, 15, 1e-4f);
    EXPECT_NEAR(sprite->scaleX(), 2.0f, 1e-4f);
    EXPECT_NEAR(sprite->scaleY(), 2.0f, 1e-4f);
    EXPECT_EQ(sprite->opacity(), 175);
    run(2.0f, 0.125f);
    EXPECT_EQ(sprite->position(), (Point{30, 0}));
    EXPECT_EQ(sprite->scaleX(), 3.0f);
    EXPECT_EQ(sprite->opacity(), 0);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);
}

TEST_F(SceneActionTest, BlinkHidesTheFirstHalfOfEachBlinkAndRestoresVisibility)
{
    // 4 blinks in 2 s: hidden for the first 0.25 s of each 0.5 s.
    sprite->runAction(SceneBlink::make(2.0f, 4));
    // At 0.6 s the second blink is 0.1 s old, so the sprite is hidden; at 0.8 s it is 0.3 s old
    // and past its hidden part.
    const struct {
        float at;
        bool visible;
    } samples[] = {{0.1f, false}, {0.2f, false}, {0.3f, true}, {0.45f, true},
                   {0.6f, false}, {0.8f, true},  {1.7f, false}, {1.9f, true}};
    float now = 0;
    for (const auto& sample : samples) {
        run(sample.at - now, sample.at - now);
        now = sample.at;
        EXPECT_EQ(sprite->isVisible(), sample.visible) << "at " << sample.at;
    }
    run(0.2f, 0.2f);
    EXPECT_TRUE(sprite->isVisible());

    sprite->setVisible(false);
    sprite->runAction(SceneBlink::make(2.0f, 4));
    // 0.3 s lies in the visible part of the blink, so the sprite ends up hidden only if stopping
    // restores the earlier state.
    run(0.3f, 0.3f);
    sprite->stopAllActions();
    EXPECT_FALSE(sprite->isVisible()) << "stopping puts back the visibility from before";
}

TEST_F(SceneActionTest, FrameAnimationShowsTheFrameDueAtEachTime)
{
    std::vector<std::shared_ptr<SceneSpriteFrame>> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(SceneSpriteFrame::make(nullptr, Rect::make(static_cast<float>(i) * 8, 0, 8, 8)));
    auto animation = SceneAnimation::make(frames, 0.1f);
    auto animate = SceneAnimate::make(animation);
    EXPECT_NEAR(animate->duration(), 0.4f, 1e-6f);
    sprite->runAction(animate);
    // The index is the time divided by 0.1 s, rounded down: 0.19 s still shows frame 1. 0.6 s is
    // past the 0.4 s end, where the last frame stays.
    const struct {
        float at;
        int frame;
    } samples[] = {{0.02f, 0}, {0.12f, 1}, {0.19f, 1}, {0.21f, 2}, {0.35f, 3}, {0.6f, 3}};
    float now = 0;
    for (const auto& sample : samples) {
        run(sample.at - now, sample.at - now);
        now = sample.at;
        EXPECT_EQ(sprite->displayFrame(), frames[static_cast<std::size_t>(sample.frame)]) << "at " << sample.at;
    }
}

TEST_F(SceneActionTest, SequencesRunInOrderAndHandOnLeftOverTime)
{
    std::vector<std::string> calls;
    sprite->runAction(SceneSequence::make({
        SceneMoveTo::make(0.3f, {30, 0}),
        SceneCallFunc::make([&] { calls.push_back("moved at " + std::to_string(sprite->position().x)); }),
        SceneDelayTime::make(0.2f),
        SceneCallFunc::withNode([&](SceneNode& node) { calls.push_back("node " + std::to_string(node.tag())); }),
        SceneMoveTo::make(1.0f, {30, 100}),
    }));
    // Set after runAction but still seen by the callback, which reads the tag only when its turn
    // comes.
    sprite->setTag(5);
    run(0.4f, 0.2f); // 0.1 s past the first move
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rfind("moved at 30", 0), 0u);
    run(0.2f, 0.2f); // 0.6 s: the delay ended at 0.5 s, the last move has had 0.1 s
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "node 5");
    EXPECT_NEAR(sprite->position().y, 10, 1e-3f);
}

TEST_F(SceneActionTest, RepeatForeverCarriesTimeSoRoundsDoNotDrift)
{
    int rounds = 0;
    sprite->runAction(SceneRepeatForever::make(SceneSequence::make({
        SceneDelayTime::make(0.1f),
        SceneCallFunc::make([&] { ++rounds; }),
    })));
    // 10 s in uneven ticks that never line up with the rounds.
    for (int i = 0; i < 300; ++i)
        director->scheduler().update(i % 2 == 0 ? 0.021f : 0.0456666f);
    // The ticks sum to 150 * 0.0666666 = 9.99999 s, a hair short of the end of round 100, hence
    // the tolerance of 1.
    EXPECT_NEAR(rounds, 100, 1); // restarting each round from 0 would lose more than ten
    EXPECT_EQ(sprite->numberOfRunningActions(), 1);
}

TEST_F(SceneActionTest, ParallelActionsEndWithTheLongestAndStopAllEndsEverything)
{
    int done = 0;
    sprite->runAction(SceneSequence::make({
        SceneSpawn::make({SceneScaleTo::make(0.5f, 3.0f), SceneFadeOut::make(0.25f)}),
        SceneCallFunc::withNode([&](SceneNode& node) {
            ++done;
            // Clean-up drops the node's actions from inside one of them; the fixture's pointer
            // keeps the sprite alive for the checks that follow.
            node.removeFromParent(true); // as a burst removes its node
        }),
    }));
    run(0.25f, 0.125f);
    EXPECT_EQ(sprite->opacity(), 0);
    // The fade is over but the scaling has only reached 2, so the spawn still holds back the
    // callback.
    EXPECT_LT(sprite->scaleX(), 3.0f);
    EXPECT_EQ(done, 0);
    run(0.25f, 0.125f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(sprite->numberOfRunningActions(), 0);

    auto other = std::make_shared<SceneSprite>();
    scene->addChild(other);
    other->runAction(SceneMoveTo::make(1.0f, {100, 0}));
    other->runAction(SceneRepeatForever::make(SceneBlink::make(1.0f, 2)));
    // 0.1 s falls in the hidden part of the blink, so the last visibility check relies on stopping
    // to show the sprite again.
    run(0.1f, 0.1f);
    other->stopAllActions();
    const Point stopped = other->position();
    run(1.0f, 0.1f);
    EXPECT_EQ(other->position(), stopped);
    EXPECT_TRUE(other->isVisible());
}

} // namespace
