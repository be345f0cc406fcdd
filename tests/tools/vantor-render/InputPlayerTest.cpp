#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputPlayer.h"
#include "tests/app/GLViewTestFixture.h"

namespace {

using Strings = std::vector<std::string>;

class MenuButtonScene : public RecordingScene {
public:
    void back() override { log("back"); }
};

// A 200 x 100 view whose scene logs what reaches it; the events come in output pixels from the top
// left and reach the scene through the view's touch handling, as the window's do.
class InputPlayerTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        view->setBounds(platform::Rect::make(0, 0, 200, 100));
        view->setEffectRectForTouches(platform::Rect::make(0, 0, 200, 100));
        view->setScene(menuScene);
    }

    std::vector<InputEvent> events(std::initializer_list<const char*> lines) {
        std::vector<InputEvent> parsed;
        std::string problem;
        for (const char* line : lines) {
            auto event = parseInputLine(line, problem);
            EXPECT_TRUE(event) << problem;
            if (event) parsed.push_back(*event);
        }
        return parsed;
    }

    InputPlayer player(std::initializer_list<const char*> lines) {
        return InputPlayer(events(lines), view,
                           {[this](const std::filesystem::path& file) { said.push_back("shot " + file.string()); },
                            [this](double time) { said.push_back("state at " + std::to_string(int(time * 1000))); },
                            [this](const std::string& note) { said.push_back("note " + note); }});
    }

    // The passes at 30 frames a second up to `seconds`, the clock moving with them.
    void play(InputPlayer& player, double seconds) {
        for (int pass = 0; pass <= int(seconds * 30 + 1e-9); ++pass) {
            player.playUntil(pass / 30.0 + 1e-9);
            clock.advance(1.0 / 30);
        }
    }

    std::shared_ptr<MenuButtonScene> menuScene = std::make_shared<MenuButtonScene>();
    Strings said;
};

TEST_F(InputPlayerTest, TapsReachTheSceneWithTheirCountAtABottomLeftOrigin) {
    auto taps = player({"0 tap 10 20 2"});
    taps.playUntil(0);
    EXPECT_EQ(menuScene->calls, (Strings{"tap 10,80 1", "tapUp 10,80", "dragDone 0,0", "tap 10,80 2", "tapUp 10,80",
                                         "dragDone 0,0"}));
}

TEST_F(InputPlayerTest, EventsWaitForTheirTimeAndPlayInOrder) {
    auto later = player({"0.5 state", "0.2 shot a.png", "0.2 menu"});
    later.playUntil(0.1);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(later.finished());
    later.playUntil(0.4);
    EXPECT_EQ(said, (Strings{"shot a.png"}));
    EXPECT_EQ(menuScene->calls, (Strings{"back"}));
    later.playUntil(0.6);
    EXPECT_EQ(said, (Strings{"shot a.png", "state at 600"}));
    EXPECT_TRUE(later.finished());
    EXPECT_FALSE(later.shotDueBy(1));
}

// The finger moves along its line once a frame and is lifted at the end: the scene gets the drag's
// points and, on release, its speed in scene points a second (y upwards).
TEST_F(InputPlayerTest, ADragMovesOnceAFrameAndEndsWithItsSpeed) {
    auto drag = player({"0 drag 20 50 80 20 0.2"});
    EXPECT_EQ(drag.settledTime(), 0.2);
    play(drag, 0.3);
    ASSERT_GE(menuScene->calls.size(), 4u);
    EXPECT_EQ(menuScene->calls.front(), "tap 20,50 1");
    EXPECT_EQ(menuScene->calls[1], "drag 30,55");
    EXPECT_EQ(menuScene->calls[menuScene->calls.size() - 3], "drag 80,80");
    EXPECT_EQ(menuScene->calls[menuScene->calls.size() - 2], "tapUp 80,80");
    EXPECT_EQ(menuScene->calls.back(), "dragDone 300,150");
    EXPECT_TRUE(drag.finished());
}

TEST_F(InputPlayerTest, TwoFingerGesturesReachTheSceneAsTheWindowsDo) {
    auto gestures = player({"0 spread 30 -10", "0 pinch 1.1", "0 rotate 90"});
    gestures.playUntil(0);
    const Strings& calls = menuScene->calls;
    // The spread: the first finger taps the centre, the second moves away from it.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "tap 100,50 1");
    EXPECT_EQ(calls[1], "rotate");
    EXPECT_EQ(calls[2], "zoomBy 30,-10");
    // The pinch: as the ctrl + wheel spreads a finger 100 points from the first by 10 %.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "zoomBy 7.07107,7.07107"), calls.end());
    EXPECT_NEAR(menuScene->lastRotation, std::numbers::pi / 2, 1e-5);
}

TEST_F(InputPlayerTest, FingersKeepTheirIdentityFromDownToUp) {
    menuScene->multiTouch = true;
    auto fingers = player({"0 touch 1 10 10", "0 touch 2 50 50", "0.1 move 2 60 50", "0.2 up 1", "0.2 up 2",
                           "0.3 move 1 5 5"});
    play(fingers, 0.3);
    const Strings& calls = menuScene->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "touch 1000001 10,90"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "touch 1000002 50,50"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "touchMoved 1000002"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "touchDone 1000001"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "touchDone 1000002"), 1);
    EXPECT_EQ(said, (Strings{"note finger 1 is not down"}));
}

TEST_F(InputPlayerTest, APickWithoutAStripIsSaidAndChangesNothing) {
    auto pick = player({"0 pick 3"});
    pick.playUntil(0);
    EXPECT_TRUE(menuScene->calls.empty());
    EXPECT_EQ(said, (Strings{"note pick 3 at 0 s: no variant strip is shown"}));
}

} // namespace
