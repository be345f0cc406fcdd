/*
 * Checks that GLHostView passes its size and its touches on to the GL view inside it. Touches
 * enter through the window in window points and end as text lines in RecordingScene, in the GL
 * view's points. The layout in SetUp has to come first, because the GL view gets its bounds from
 * the host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GLHostView.h"
#include "app/ZizivEzereView.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/FrameLoopFakes.h"

namespace {

// A window of 200 × 100 points with the GL view's host at (20, 10), 100 × 50 points.
class GLHostViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->addSubview(host);
        window->layoutIfNeeded();
        glView->setScene(scene);
        // Covers the whole GL view, so the touches sent below fall inside the effect.
        glView->setEffectRectForTouches(platform::Rect::make(0, 0, 100, 50));
    }

    void touch(platform::TouchPhase phase, platform::Point at) {
        platform::Touch finger;
        // A fixed identity makes Began and Ended belong to the same finger. The equal previous
        // location means no movement, hence "dragDone 0,0".
        finger.identity = 7;
        finger.phase = phase;
        finger.location = at;
        finger.previousLocation = at;
        window->sendTouchEvent({phase, {finger}});
    }

    std::shared_ptr<platform::UIWindow> window =
        std::make_shared<platform::UIWindow>(platform::Rect::make(0, 0, 200, 100));
    std::shared_ptr<ZizivEzereView> glView = std::make_shared<ZizivEzereView>();
    std::shared_ptr<GLHostView> host = std::make_shared<GLHostView>(platform::Rect::make(20, 10, 100, 50), glView);
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();
};

} // namespace

TEST_F(GLHostViewTest, TheGLViewTakesTheHostsSizeAndFollowsItsResizes) {
    EXPECT_EQ(glView->bounds(), platform::Rect::make(0, 0, 100, 50));
    int resizes = 0;
    // Installed after the layout in SetUp, so only later changes of size are counted.
    host->setResizeHandler([&] { ++resizes; });
    // The host keeps its margins of 20 and 80 points in the wider window: 300 - 20 - 80 = 200.
    window->setFrame(platform::Rect::make(0, 0, 300, 100));
    window->layoutIfNeeded();
    EXPECT_EQ(glView->bounds(), platform::Rect::make(0, 0, 200, 50));
    EXPECT_EQ(resizes, 1);
    window->layoutIfNeeded();
    EXPECT_EQ(resizes, 1) << "an unchanged size is no resize";
}

TEST_F(GLHostViewTest, TouchesReachTheSceneInTheGLViewsPointsUnlessAViewOverItTakesThem) {
    touch(platform::TouchPhase::Began, {30, 20});
    touch(platform::TouchPhase::Ended, {30, 20});
    // (10, 10) from the host's top left is (10, 40) from its bottom left.
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"tap 10,40 1", "tapUp 10,40", "dragDone 0,0"}));

    scene->calls.clear();
    // Covers (0, 0) to (40, 40) of the host. The touch at (30, 20) in the window is (10, 10) there
    // and hits the button.
    auto button = std::make_shared<platform::Button>(platform::Rect::make(0, 0, 40, 40));
    host->addSubview(button);
    touch(platform::TouchPhase::Began, {30, 20});
    touch(platform::TouchPhase::Ended, {30, 20});
    EXPECT_TRUE(scene->calls.empty());
}
