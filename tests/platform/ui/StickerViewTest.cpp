/*
 * Checks how a sticker view is moved, scaled, turned and closed by touches and wheel gestures, and
 * how a progress HUD shows and hides. The sticker fixture centres a 100 × 80 body at (160, 240),
 * so it covers x 110 to 210 and y 200 to 280, and the fixed touch points below are worked out from
 * that. A delegate that logs its calls by name lets the tests check their order and number.
 */
#include "platform/ui/StickerView.h"

#include <cmath>
#include <numbers>

#include "platform/ui/ProgressHUD.h"
#include "tests/platform/ui/UITestFixture.h"

namespace {

class Heard : public platform::StickerViewDelegate {
public:
    void stickerViewDidBeginEditing(platform::StickerView&) override { calls.push_back("began"); }
    void stickerViewDidChange(platform::StickerView&) override { calls.push_back("changed"); }
    void stickerViewDidClose(platform::StickerView&) override { calls.push_back("closed"); }
    std::vector<std::string> calls;
};

class StickerViewTest : public UITestFixture {
protected:
    void SetUp() override {
        sticker->setCenter({160, 240});
        sticker->setContentBounds(platform::Rect::make(0, 0, 100, 80));
        sticker->setDelegate(heard);
        window->addSubview(sticker);
    }

    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    std::shared_ptr<platform::StickerView> sticker = std::make_shared<platform::StickerView>();
};

TEST_F(StickerViewTest, ItsBodyDragsItAndItNeverGetsSmallerThanSixtyPoints) {
    // Four moves of (10, 5) carry the centre along; the log then holds one "began" and four
    // "changed", five in all.
    touches.drag({160, 240}, {200, 260}, 4);
    EXPECT_NEAR(sticker->center().x, 200, 0.01);
    EXPECT_NEAR(sticker->center().y, 260, 0.01);
    EXPECT_EQ(heard->calls.front(), "began");
    EXPECT_EQ(heard->calls.size(), 5u);
    // The width of 10 is raised to 60 while the height of 200 stays, so each side is limited
    // separately and the shape is not kept.
    sticker->setContentBounds(platform::Rect::make(0, 0, 10, 200));
    EXPECT_EQ(sticker->contentBounds().size, (platform::Size{60, 200}));
}

// The grip at the bottom-right corner turns and scales about the centre; it is only there while
// the grips show, and so is the ×, which closes the view.
TEST_F(StickerViewTest, TheGripScalesAndTurnsAndTheCrossCloses) {
    const platform::Point corner{210, 280};  // the grip: the body's bottom-right corner
    touches.drag(corner, {230, 300}, 2);
    EXPECT_EQ(sticker->contentBounds().size, (platform::Size{100, 80}));  // handles hidden: a move

    sticker->setCenter({160, 240});
    sticker->showEditingHandles();
    heard->calls.clear();
    // Twice as far from the centre, a quarter turn further round.
    const platform::Point from{210, 280}, to{160 - 80, 240 + 100};
    touches.drag(from, to, 3);
    EXPECT_NEAR(sticker->contentBounds().width(), 200, 0.5);
    EXPECT_NEAR(sticker->contentBounds().height(), 160, 0.5);
    const float turned = std::atan2(sticker->transform().b, sticker->transform().a);
    EXPECT_NEAR(turned, std::numbers::pi_v<float> / 2, 1e-3);
    EXPECT_NEAR(sticker->center().x, 160, 0.01);

    // Undoing the turn and the scaling brings the top-left corner back to (110, 200), where the
    // tap goes.
    sticker->setTransform({});
    sticker->setContentBounds(platform::Rect::make(0, 0, 100, 80));
    touches.tap({110, 200});  // the × at the top-left corner
    EXPECT_EQ(heard->calls.back(), "closed");
    EXPECT_EQ(sticker->superview(), nullptr);
}

TEST_F(StickerViewTest, TheWheelScalesAndTurnsItOnlyWhileItsGripsShow) {
    EXPECT_FALSE(sticker->handleGesture({platform::GestureKind::Scroll, 0, {160, 240}, {0, 2}}));
    sticker->showEditingHandles();
    EXPECT_TRUE(sticker->handleGesture({platform::GestureKind::Scroll, 0, {160, 240}, {0, 2}}));
    // Two units of scroll take 100 to 121, which is 1.1 × 1.1.
    EXPECT_NEAR(sticker->contentBounds().width(), 121, 0.01);
    EXPECT_TRUE(sticker->handleGesture({platform::GestureKind::Rotation, 0.25f, {160, 240}}));
    EXPECT_NEAR(std::atan2(sticker->transform().b, sticker->transform().a), 0.25f, 1e-4);
    // The refused scroll left no entry, and wheel gestures report no "began".
    EXPECT_EQ(heard->calls, (std::vector<std::string>{"changed", "changed"}));
}

class ProgressHUDTest : public UITestFixture {};

TEST_F(ProgressHUDTest, CoversItsViewFadingInAndHidesAtOnce) {
    auto hud = platform::ProgressHUD::showHUDAddedTo(window, true);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(hud->frame(), window->bounds());
    runFor(platform::ProgressHUD::fadeDuration);
    EXPECT_FLOAT_EQ(hud->alpha(), 1);
    hud->hide();
    EXPECT_FALSE(hud->isShown());
    // Hiding twice must do no harm.
    hud->hide();
}

} // namespace
