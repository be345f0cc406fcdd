/*
 * Checks how touches on a paging scroll view reach the scene drawn behind it. A test sends touch
 * events to the window, the scroll view passes them on to the GL view it was given, and the scene
 * writes down the calls it receives. The tests compare those calls and the scroll offset, once for
 * a tap and once for a drag that turns into paging.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/scenes/MenuScrollView.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/GLViewTestFixture.h"

namespace {

// A paging scroll view of four pages over the 64 × 48 GL view, in a window.
class MenuScrollViewTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        view->setEffectRectForTouches(platform::Rect::make(0, 0, 64, 48));
        window->addSubview(host);
        scrollView->setContentSize({256, 48});
        scrollView->setPagingEnabled(true);
        scrollView->setPbview(view);
        host->addSubview(scrollView);
        window->makeKeyAndVisible();
    }

    void send(platform::TouchPhase phase, float x, float y) {
        platform::TouchEvent event;
        event.phase = phase;
        event.touches = {touchAt(1, x, y)};
        event.touches[0].phase = phase;
        window->sendTouchEvent(event);
    }

    // Matching by prefix lets a test leave the point out: "tapUp" finds a tap-up anywhere, while
    // "tap 50,40" cannot match one because of its space.
    bool sceneGot(const std::string& prefix) const {
        return std::any_of(scene->calls.begin(), scene->calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }

    std::shared_ptr<platform::UIWindow> window = std::make_shared<platform::UIWindow>(platform::Rect::make(0, 0, 64, 48));
    std::shared_ptr<platform::View> host = std::make_shared<platform::View>(platform::Rect::make(0, 0, 64, 48));
    std::shared_ptr<MenuScrollView> scrollView = std::make_shared<MenuScrollView>(platform::Rect::make(0, 0, 64, 48));
};

TEST_F(MenuScrollViewTest, ATapReachesTheSceneInGLViewPoints) {
    send(platform::TouchPhase::Began, 10, 8);
    send(platform::TouchPhase::Ended, 10, 8);
    // Window touches count y from the top, the scene from the bottom of the 48-point view: 48 - 8
    // = 40.
    EXPECT_TRUE(sceneGot("tap 10,40"));
    EXPECT_TRUE(sceneGot("tapUp 10,40"));
    EXPECT_EQ(scrollView->contentOffset().x, 0);
}

TEST_F(MenuScrollViewTest, ASwipePagesAndEndsAsACancelledTouch) {
    send(platform::TouchPhase::Began, 50, 8);
    send(platform::TouchPhase::Moved, 40, 8);
    send(platform::TouchPhase::Moved, 20, 8);
    send(platform::TouchPhase::Moved, 5, 8);
    send(platform::TouchPhase::Ended, 5, 8);
    EXPECT_TRUE(sceneGot("tap 50,40"));
    EXPECT_FALSE(sceneGot("tapUp"));
    EXPECT_TRUE(sceneGot("dragDone"));
    EXPECT_GT(scrollView->contentOffset().x, 0);
}

} // namespace
