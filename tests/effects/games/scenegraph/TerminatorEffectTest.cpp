#include <gtest/gtest.h>

#include <algorithm>

#include "capture/sources/SourceHandler.h"
#include "effects/games/scenegraph/TerminatorEffect.h"
#include "platform/scenegraph/Scene.h"
#include "effects/games/scenegraph/TerminatorLayer.h"
#include "effects/games/scenegraph/TerminatorScript.h"
#include "platform/media/BundleResources.h"
#include "platform/scenegraph/SceneTextLabel.h"
#include "tests/effects/games/scenegraph/SceneGameTest.h"
#include "tests/support/ScratchFolder.h"

namespace {

class TerminatorEffectTest : public SceneGameTest {
protected:

    static TerminatorLayer& layerOf(GameDriver& game) { return *game.as<TerminatorEffect>().layer(); }
    static std::vector<std::string> slotTexts(GameDriver& game, HudSlot slot)
    {
        std::vector<std::string> texts;
        for (const auto& label : layerOf(game).slot(slot).labels) texts.push_back(label->string());
        return texts;
    }
    static bool shows(GameDriver& game, const std::string& text)
    {
        const auto texts = layerOf(game).labelTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST(TerminatorScript, TablesHoldTheWholeScriptAndEveryNameResolves)
{
    EXPECT_EQ(typewriterCues().size(), 59u);
    int counts[hudSlotCount] = {};
    for (const TypewriterCue& cue : typewriterCues()) {
        ++counts[static_cast<int>(cue.slot)];
        EXPECT_FALSE(cue.texts.empty()) << cue.name;
        if (!cue.completion.empty()) {
            EXPECT_TRUE(typewriterCueNamed(cue.completion) || hudHandlerNamed(cue.completion) ||
                        cue.completion.rfind("run", 0) == 0 || cue.completion.rfind("remove", 0) == 0 ||
                        cue.completion == "showLabelBlink")
                << cue.name << " -> " << cue.completion;
        }
    }
    EXPECT_EQ(counts[static_cast<int>(HudSlot::TopLeft)], 28);
    EXPECT_EQ(counts[static_cast<int>(HudSlot::BottomRight)], 20);
    EXPECT_EQ(counts[static_cast<int>(HudSlot::Center)], 8);
    EXPECT_EQ(counts[static_cast<int>(HudSlot::CenterBottomLeft)], 3);
    // Texts the script must type byte for byte.
    const TypewriterCue* fourteen = typewriterCueNamed("runAnimationRightSideFourteen");
    ASSERT_NE(fourteen, nullptr);
    EXPECT_EQ(fourteen->texts.size(), 17u);
    EXPECT_EQ(fourteen->texts[3], std::string(61, ' ') + ".");
    EXPECT_EQ(typewriterCueNamed("runAnimationRightSideSeventeen")->texts.size(), 16u);
    EXPECT_EQ(typewriterCueNamed("runAnimationRightSideEighteen")->texts.size(), 15u);
    EXPECT_EQ(typewriterCueNamed("runAnimationLeftSideNine")->texts[2], std::string(49, ' ') + ".");
    EXPECT_EQ(typewriterCueNamed("runAnimationLeftSideThree")->texts.size(), 12u);
    EXPECT_EQ(typewriterCueNamed("runAnimationRightSideNineteen")->texts.back(), "7647384 87   39");
    EXPECT_EQ(typewriterCueNamed("runAnimationCenterBottomLeftThree")->labelWidth, 200);
}

// The first cue types one character per frame at 60 frames a second (its step of 0.001 s acts as
// 1/60 s), and a long frame types as many characters as it holds whole steps.
TEST_F(TerminatorEffectTest, TypesOneUnitPerTickAndCatchesUpAfterALongFrame)
{
    GameDriver game = play<TerminatorEffect>(landscape);
    ASSERT_TRUE(layerOf(game).isReady());
    game.frames(3);
    EXPECT_EQ(slotTexts(game, HudSlot::BottomRight), std::vector<std::string>{"SCA"});
    game.frame(0.1f);
    EXPECT_EQ(slotTexts(game, HudSlot::BottomRight), std::vector<std::string>{"SCAN MODE"});
    // Past a line's end the next line starts in the same firing.
    game.frame(0.2f);
    EXPECT_EQ(slotTexts(game, HudSlot::BottomRight), (std::vector<std::string>{"SCAN MODE 03958", "ACQUIR"}));
}

// Under the display the live picture goes through the red heat map: no pixel is more green or blue
// than red.
TEST_F(TerminatorEffectTest, ThePictureUnderTheDisplayIsRedHeat)
{
    GameDriver game = play<TerminatorEffect>(landscape);
    game.frames(1);
    const DrawnFrame frame = game.lastFrame();
    int reddish = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgba p = frame.pixel(x, y);
            EXPECT_GE(p.r + 2, p.g) << x << ", " << y;
            EXPECT_GE(p.r + 2, p.b) << x << ", " << y;
            reddish += p.r > p.b + 40;
        }
    EXPECT_GT(reddish, frame.width * frame.height / 4);
}

// Full screen the display keeps clear of the toolbar, except while a movie is recorded: the movie
// shows it over the whole picture.
TEST_F(TerminatorEffectTest, TheToolbarMarginGoesWhileRecording)
{
    const auto handler = SourceHandler::theHandler();
    ASSERT_TRUE(handler);
    // 480 x 320 fills a 480 x 330 view by its width; with the margin it fits into 290 pixels.
    GameDriver tight = play<TerminatorEffect>(platform::Size{480, 330});
    tight.frames(1);
    const float withMargin = tight.as<TerminatorEffect>().sceneNode()->scaleY();
    handler->setRecording(true);
    tight.frames(1);
    const float recorded = tight.as<TerminatorEffect>().sceneNode()->scaleY();
    handler->setRecording(false);
    EXPECT_NEAR(withMargin / recorded, (330.0f - 40) / 320, 1e-4);
}

TEST_F(TerminatorEffectTest, ThumbnailsRunTheDisplayFiveTimesSlower)
{
    GameDriver game = play<TerminatorEffect>(landscape, false);
    game.run(1);
    EXPECT_NEAR(game.as<TerminatorEffect>().displayTime(), 0.2, 1e-3);
    EXPECT_EQ(slotTexts(game, HudSlot::BottomRight), std::vector<std::string>{"SCAN MODE 0"});
}

// The first column typed, its completion types the left column; the checkpoints show their texts.
TEST_F(TerminatorEffectTest, CompletionsChainTheColumns)
{
    GameDriver game = play<TerminatorEffect>(landscape);
    game.step = 1.0f / 20;
    game.run(2);
    EXPECT_TRUE(shows(game, "TRCT 24512 04343 00"));
    EXPECT_EQ(layerOf(game).slot(HudSlot::TopLeft).cue, "runanimationLeftSideOne");
    EXPECT_TRUE(layerOf(game).hasSprite(HudAction::grid));
    // The left column's completion clears both columns and types the centre beside the next right
    // column, whose completion in turn starts the third right column.
    bool centreTyped = false;
    for (int frame = 0; frame < 200 && layerOf(game).slot(HudSlot::BottomRight).cue != "runAnimationRightSideThree"; ++frame) {
        game.frames(1);
        centreTyped = centreTyped || shows(game, "HARLEY-DAVIDSON");
    }
    EXPECT_TRUE(centreTyped);
    EXPECT_EQ(layerOf(game).slot(HudSlot::BottomRight).cue, "runAnimationRightSideThree");
    EXPECT_EQ(layerOf(game).slot(HudSlot::Center).cue, "runAnimationCenterTwo");
    EXPECT_FALSE(shows(game, "TRCT 24512 04343 00"));
    EXPECT_FALSE(layerOf(game).hasSprite(HudAction::grid));
}

TEST_F(TerminatorEffectTest, AClearedColumnNeverRunsItsCompletion)
{
    GameDriver game = play<TerminatorEffect>(landscape);
    game.frames(2);
    layerOf(game).clearSlot(HudSlot::BottomRight);
    game.step = 1.0f / 20;
    game.run(5);
    EXPECT_TRUE(layerOf(game).slot(HudSlot::TopLeft).cue.empty());
    EXPECT_TRUE(layerOf(game).labelTexts().empty());
}

// Without a stored picture the target shows nothing, while its labels still appear; with one it
// is drawn.
TEST_F(TerminatorEffectTest, TheTargetPictureNeedsAStoredPictureButItsLabelsDoNot)
{
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        setStoredPictures(stored);
        GameDriver game = play<TerminatorEffect>(landscape);
        game.frames(1);
        layerOf(game).perform("runCompassAnimationTwo");
        game.step = 1.0f / 20;
        game.run(3);
        EXPECT_NE(layerOf(game).pictureNode(), nullptr);
        EXPECT_TRUE(shows(game, "IDENT POSITIVE"));
        EXPECT_TRUE(shows(game, "TARGET"));
        EXPECT_TRUE(shows(game, "ACQUIRED"));
        EXPECT_EQ(game.as<TerminatorEffect>().picturesDrawn() > 0, stored > 0);
    }
}

// After the last left column a 5 s wait rebuilds the layer and the script starts again.
TEST_F(TerminatorEffectTest, TheLastCueLoopsBackToTheStart)
{
    GameDriver game = play<TerminatorEffect>(landscape);
    game.frames(1);
    layerOf(game).clearSlot(HudSlot::BottomRight);
    layerOf(game).perform("runAnimationLeftSideTwentyEight");
    game.step = 1.0f / 20;
    game.run(1);
    EXPECT_EQ(game.as<TerminatorEffect>().layersMade(), 1);
    game.run(5.5f);
    EXPECT_EQ(game.as<TerminatorEffect>().layersMade(), 2);
    EXPECT_EQ(layerOf(game).slot(HudSlot::BottomRight).cue, "runAnimationRightSideOne");
}

// The 1 s trigger before the nineteenth right column waits two firings in every cycle.
TEST_F(TerminatorEffectTest, TheNineteenthRightColumnWaitsTwoSecondsInEveryCycle)
{
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        GameDriver game = play<TerminatorEffect>(landscape);
        game.frames(1);
        layerOf(game).clearSlot(HudSlot::BottomRight);
        layerOf(game).perform("doneAnimationRightSideEighteen");
        game.step = 1.0f / 20;
        game.run(1.5f);
        EXPECT_NE(layerOf(game).slot(HudSlot::BottomRight).cue, "runAnimationRightSideNineteen");
        game.run(1);
        EXPECT_EQ(layerOf(game).slot(HudSlot::BottomRight).cue, "runAnimationRightSideNineteen");
    }
}

TEST_F(TerminatorEffectTest, AMissingAtlasLeavesThePictureAlone)
{
    ScratchFolder empty{"vantor-no-atlas"};
    platform::BundleResources::setFolderForTesting(empty.path());
    testing::internal::CaptureStderr();
    {
        GameDriver game = play<TerminatorEffect>(landscape);
        game.run(1);
        EXPECT_FALSE(layerOf(game).isReady());
        EXPECT_TRUE(layerOf(game).labelTexts().empty());
        EXPECT_NE(game.as<TerminatorEffect>().stateDescription().find("display=no"), std::string::npos);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    platform::BundleResources::setFolderForTesting({});
    EXPECT_NE(errors.find("terminatorAtlas.plist"), std::string::npos) << errors;
}

} // namespace

namespace {

// The whole script, untouched: every chain reaches the last left column, the loop rebuilds the
// layer, and the cross-hair and the box appeared on the way.
TEST_F(TerminatorEffectTest, AWholeCycleRunsToTheLoopAndStartsAgain)
{
    testing::internal::CaptureStderr();
    GameDriver game = play<TerminatorEffect>(landscape);
    game.step = 1.0f / 20;
    bool crossHair = false, threat = false;
    float seconds = 0;
    while (game.as<TerminatorEffect>().layersMade() < 2 && seconds < 300) {
        game.run(1);
        seconds += 1;
        crossHair = crossHair || layerOf(game).hasCrossHair();
        threat = threat || shows(game, "THREAT ASSESSMENT");
    }
    EXPECT_EQ(game.as<TerminatorEffect>().layersMade(), 2) << "after " << seconds << " s";
    EXPECT_TRUE(crossHair);
    EXPECT_TRUE(threat);
    EXPECT_FALSE(layerOf(game).hasCrossHair());
    // Every name the script runs is one of its cues, handlers or routines.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
