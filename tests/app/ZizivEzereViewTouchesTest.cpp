/*
 * Sends touches, wheel gestures and hit tests to the view and compares the calls that the
 * recording scene receives, mostly text for text and in order. Touches are given in view points
 * with y down while the scene gets y up, so with a height of 400 a touch at y 50 arrives as 350.
 * The view remembers touches between calls: the first finger taps and drags, a second adds turning
 * and zooming, and a third is passed on to a scene that takes multiple touches. Hit tests are
 * separate and choose among the overlays added to the view.
 */
#include "app/OverlayView.h"
#include "tests/app/GLViewTestFixture.h"

#include <cmath>
#include <numbers>

namespace {

using Strings = std::vector<std::string>;

// The view is 64 x 48 in the fixture; these tests use a taller one so scene y differs clearly.
class ZizivEzereViewTouches : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        view->setBounds(platform::Rect::make(0, 0, 300, 400));
        view->setEffectRectForTouches(platform::Rect::make(0, 0, 300, 400));
    }
};

// An overlay that is hit anywhere inside its frame. It returns itself through shared_from_this, so
// it must already be owned by a shared_ptr when it is tested.
class FakeOverlay : public OverlayView {
public:
    FakeOverlay(platform::Rect frame, bool background = false, bool menu = false)
        : frame_(frame), background_(background), menu_(menu) {}
    bool isHidden() const override { return hidden; }
    std::shared_ptr<OverlayView> hitTest(platform::Point p) override {
        return frame_.contains(p) ? shared_from_this() : nullptr;
    }
    platform::Point center() const override { return frame_.mid(); }
    bool hasBackgroundColor() const override { return background_; }
    bool isMenuScrollView() const override { return menu_; }
    bool hidden = false;

private:
    platform::Rect frame_;
    bool background_, menu_;
};

} // namespace

TEST_F(ZizivEzereViewTouches, TapReachesTheSceneWithABottomLeftOrigin) {
    view->touchesBegan({touchAt(1, 100, 50, 0, 0, 2)});
    view->touchesEnded({touchAt(1, 100, 50)});
    EXPECT_EQ(scene->calls, (Strings{"tap 100,350 2", "tapUp 100,350", "dragDone 0,0"}));
}

TEST_F(ZizivEzereViewTouches, CancelledTouchSendsNoTapUpButEndsTheDrag) {
    view->touchesBegan({touchAt(1, 100, 50)});
    view->touchesCancelled({touchAt(1, 100, 50)});
    EXPECT_EQ(scene->calls, (Strings{"tap 100,350 1", "dragDone 0,0"}));
}

// From (110,100) to (130,90) in 0.5 seconds is 20 right and 10 up, so the velocity is 40,20 with y
// up. The first move comes at the same instant as the touch and so gives no velocity of its own.
TEST_F(ZizivEzereViewTouches, DragsCarryTheirVelocityInSceneCoordinates) {
    view->touchesBegan({touchAt(1, 100, 100)});
    view->touchesMoved({touchAt(1, 110, 100, 100, 100)});
    clock.advance(0.5);
    view->touchesMoved({touchAt(1, 130, 90, 110, 100)});
    // Two moves at the same instant keep the last velocity instead of dividing by zero.
    view->touchesMoved({touchAt(1, 140, 90, 130, 90)});
    view->touchesEnded({touchAt(1, 140, 90)});
    EXPECT_EQ(scene->calls, (Strings{"tap 100,300 1", "drag 110,300", "drag 130,310", "drag 140,310",
                                     "tapUp 140,310", "dragDone 40,20"}));
}

TEST_F(ZizivEzereViewTouches, AGestureBegunOutsideTheTouchAreaStillDrags) {
    // The touch at (100,100) misses this 50 by 50 area, which suppresses the tap alone; the drag
    // and the closing calls still come.
    view->setEffectRectForTouches(platform::Rect::make(0, 0, 50, 50));
    view->touchesBegan({touchAt(1, 100, 100)});
    view->touchesMoved({touchAt(1, 120, 100, 100, 100)});
    view->touchesEnded({touchAt(1, 120, 100)});
    EXPECT_EQ(scene->calls, (Strings{"drag 120,300", "tapUp 120,300", "dragDone 0,0"}));
}

TEST_F(ZizivEzereViewTouches, SecondFingerTurnsAndSpreadsAboutTheFirst) {
    const float pi = std::numbers::pi_v<float>;
    // The first finger at (100, 100); the second turns about it by 190 degrees at radius 50.
    auto around = [&](float degrees) {
        const float a = degrees * pi / 180;
        return platform::Point{100 + 50 * std::cos(a), 100 + 50 * std::sin(a)};
    };
    const platform::Point e = around(-80), c = around(110);
    view->touchesBegan({touchAt(1, 100, 100), touchAt(2, e.x, e.y)});
    scene->calls.clear();
    view->touchesMoved({touchAt(2, c.x, c.y, e.x, e.y)});
    // From -80 to 110 degrees is a turn of 190, which must be reported the short way round as 190
    // - 360 = -170.
    EXPECT_NEAR(scene->lastRotation, -170 * pi / 180, 1e-4);
    EXPECT_NEAR(scene->lastZoom, 0, 1e-3);
    ASSERT_EQ(scene->calls.size(), 2u);
    EXPECT_EQ(scene->calls[0], "rotate");
    // Only the start of the text is compared, as rounding makes the digits of a near-zero zoom
    // unpredictable.
    EXPECT_EQ(scene->calls[1].rfind("zoomBy ", 0), 0u);

    // Lifting the second finger keeps the gesture going with the first.
    view->touchesEnded({touchAt(2, c.x, c.y)});
    scene->calls.clear();
    view->touchesMoved({touchAt(1, 110, 100, 100, 100)});
    EXPECT_EQ(scene->calls, (Strings{"drag 110,300"}));
}

TEST_F(ZizivEzereViewTouches, AThirdFingerReachesOnlyAMultiTouchScene) {
    scene->multiTouch = true;
    view->touchesBegan({touchAt(1, 10, 10), touchAt(2, 20, 20)});
    view->touchesBegan({touchAt(3, 30, 30)});
    // The first two fingers may make calls of their own, which are dropped so that just the third
    // finger's move is compared.
    scene->calls.clear();
    view->touchesMoved({touchAt(3, 35, 30, 30, 30)});
    EXPECT_EQ(scene->calls, (Strings{"touchMoved 3"}));
    view->touchesEnded({touchAt(3, 35, 30)});
    EXPECT_EQ(scene->calls.back(), "touchDone 3");
}

TEST_F(ZizivEzereViewTouches, WheelGesturesArriveAsTwoFingerChanges) {
    view->handleGesture({platform::GestureKind::Rotation, 0.25f, {10, 10}});
    EXPECT_FLOAT_EQ(scene->lastRotation, 0.25f);
    view->handleGesture({platform::GestureKind::Pinch, 1.1f, {10, 10}});
    EXPECT_FLOAT_EQ(scene->lastRotation, 0);
    EXPECT_NEAR(scene->lastZoom, 10, 1e-4);
    // The spread of 10 is split evenly over both axes: 10 / sqrt 2, about 7.07 each, which gives a
    // vector of length 10.
    EXPECT_EQ(scene->calls.back(), "zoomBy " + RecordingScene::point({10 / std::numbers::sqrt2_v<float>,
                                                                         10 / std::numbers::sqrt2_v<float>}));
}

// After willAppear the view no longer knows finger 1, so its later move and lift must not reach
// the scene.
TEST_F(ZizivEzereViewTouches, WillAppearForgetsTheSavedTouches) {
    view->touchesBegan({touchAt(1, 100, 100)});
    view->willAppear();
    scene->calls.clear();
    view->touchesMoved({touchAt(1, 120, 100, 100, 100)});
    view->touchesEnded({touchAt(1, 120, 100)});
    EXPECT_TRUE(scene->calls.empty());
}

TEST_F(ZizivEzereViewTouches, HitTestPrefersTheMenuThenTheSelectedViewThenTheNearestCentre) {
    using Kind = ZizivEzereView::HitTestResult::Kind;
    EXPECT_EQ(view->hitTest({-1, 10}).kind, Kind::None);
    EXPECT_EQ(view->hitTest({10, 10}).kind, Kind::GLView);
    EXPECT_EQ(controller->tutorialStops, 2);

    auto far = std::make_shared<FakeOverlay>(platform::Rect::make(0, 0, 200, 200));      // centre 100,100
    auto near = std::make_shared<FakeOverlay>(platform::Rect::make(0, 0, 40, 40));       // centre 20,20
    auto selected = std::make_shared<FakeOverlay>(platform::Rect::make(0, 0, 300, 300));
    auto menu = std::make_shared<FakeOverlay>(platform::Rect::make(0, 0, 300, 100), false, true);
    auto covering = std::make_shared<FakeOverlay>(platform::Rect::make(0, 0, 300, 400), true);
    view->addSubview(far);
    view->addSubview(near);
    // The point is about 14 from the centre at (20,20) and about 127 from the one at (100,100).
    EXPECT_EQ(view->hitTest({10, 10}).overlay, near);
    view->addSubview(selected);
    view->setSelectedView(selected);
    // Selection outweighs distance: this centre at (150,150) is the farthest of the three.
    EXPECT_EQ(view->hitTest({10, 10}).overlay, selected);
    view->addSubview(menu);
    EXPECT_EQ(view->hitTest({10, 10}).overlay, menu);
    // The menu's frame ends at y 100, so at 150 it drops out and the selected view is next in
    // line.
    EXPECT_EQ(view->hitTest({10, 150}).overlay, selected);
    // A later view with a background colour covers all earlier candidates.
    view->addSubview(covering);
    EXPECT_EQ(view->hitTest({10, 10}).overlay, covering);
    // A hidden view is not hit and does not cover the others, so the earlier order returns.
    covering->hidden = true;
    EXPECT_EQ(view->hitTest({10, 10}).overlay, menu);
}
