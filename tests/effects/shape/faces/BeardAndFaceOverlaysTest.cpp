/*
 * Checks the beard, red-eye and clown effects by their state and by the pixels they draw. A test
 * makes one effect or a whole group, sends it picks, touches or a face, then reads positions and
 * zoom back or examines a drawn frame. The frame can tell which picture point a pixel shows, and
 * that separates painted areas from untouched ones. Beard effects share class-wide state, so their
 * fixture resets it around each test and loads the pictures before an effect is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/shape/faces/BeardEffect.h"
#include "effects/shape/faces/ClownEffect.h"
#include "effects/shape/faces/RedEyeEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/effects/shape/faces/OverlayFixture.h"

namespace {

using platform::Point;

class BeardEffectTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        BeardEffect::resetClassWideForTesting();
        std::vector<std::string> files;
        // File names count from 1 and framesNo from 0, so seven files go with the numbers 0 to 6.
        for (int n = 1; n <= 7; ++n) files.push_back("beard" + std::to_string(n) + ".png");
        loadAtOnce(files);
    }
    void TearDown() override {
        BeardEffect::resetClassWideForTesting();
        OverlayTest::TearDown();
    }
};

TEST_F(BeardEffectTest, PicksShowBeardFiveThenTheNextOnesAtTheirOwnPlacement) {
    auto group = makeGroup("BeardEffect", landscape);
    BeardEffect* chooser = nullptr;
    for (const auto& child : group->effects())
        if (auto* beard = dynamic_cast<BeardEffect*>(child.get()); beard && beard->chooser()) chooser = beard;
    auto* shown = dynamic_cast<BeardEffect*>(group->currentEffect().get());
    ASSERT_TRUE(chooser && shown);
    EXPECT_EQ(shown->framesNo(), 5);
    // Moved away first: the first pick keeps number 5, so only the restored centre shows that it
    // acted.
    shown->setFramesCenter({0.3f, 0.2f});
    for (int expected : {5, 6, 0, 1}) {
        // A pick hands the chooser's number to the shown beard and moves the chooser on by one:
        // the second pick shows 6 and leaves the chooser at (6 + 1) % 7 = 0.
        EXPECT_FALSE(BeardEffect::multiEffectSelected(*chooser, 0, *group));
        EXPECT_EQ(shown->framesNo(), expected);
        EXPECT_EQ(chooser->framesNo(), (expected + 1) % 7);
        EXPECT_FLOAT_EQ(shown->zoom(), BeardEffect::beardPlacement(expected).halfWidth);
        EXPECT_FLOAT_EQ(shown->framesCenter().x, 0);
        EXPECT_FLOAT_EQ(shown->framesCenter().y, BeardEffect::beardPlacement(expected).centerY);
    }
}

TEST_F(BeardEffectTest, DragStartsOnlyOnTheBeardAndPinchStopsAtItsLimits) {
    auto beard = make<BeardEffect>(landscape);
    draw(*beard);
    // This tap misses the beard, so the drag after it must not move the centre. The next tap lands
    // 0.029 above the centre and takes hold.
    beard->tapAtPoint({1.2f, 0.8f});
    beard->dragToPoint({0, 0});
    EXPECT_FLOAT_EQ(beard->framesCenter().y, -0.529f);
    beard->tapAtPoint({0, -0.5f});
    beard->dragToPoint({-9, 3});
    // Sideways the beard's left edge stops at the view's edge: centre minus zoom equals -maxX. The
    // height has no such stop here and takes the 3 as given.
    EXPECT_FLOAT_EQ(beard->framesCenter().x, beard->zoom() - beard->maxX());
    EXPECT_FLOAT_EQ(beard->framesCenter().y, 3);
    beard->rotateBy(0, -9);
    EXPECT_FLOAT_EQ(beard->zoom(), 0.125f);
    beard->rotateBy(0, 9);
    EXPECT_FLOAT_EQ(beard->zoom(), 10);
}

// The beard changes the picture inside its rectangle, 2 zoom wide in the picture's own
// proportions, and leaves the rest as it was.
TEST_F(BeardEffectTest, TheBeardCoversItsRectangleAndNothingElse) {
    auto beard = make<BeardEffect>(landscape);
    const DrawnFrame frame = draw(*beard);
    const std::shared_ptr<TextureFile> texture = held[5];
    ASSERT_TRUE(texture->loaded());
    // Zoom is half the width and the aspect ratio is height over width, so f is half the height:
    // zoom 0.5 with ratio 0.8 gives 0.4.
    const float f = beard->zoom() * texture->aspectRatio();
    const Point c = beard->framesCenter();
    int inside = 0, changedInside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Point p = frame.pointOfPixel(x, y);
            const float dx = std::fabs(p.x - c.x), dy = std::fabs(p.y - c.y);
            const std::optional<Point> shown = frame.shownAt(p);
            const Point expected = pictureCoordinateOf(p, frame.maxX, frame.maxY);
            const bool unchanged =
                shown && std::fabs(shown->x - expected.x) < 0.02f && std::fabs(shown->y - expected.y) < 0.02f;
            // Pixels within 0.05 of the rectangle's edge are judged by neither branch, so rounding
            // at the border cannot fail the test.
            if (dx > beard->zoom() + 0.05f || dy > f + 0.05f) {
                EXPECT_TRUE(unchanged) << x << "," << y;
            } else if (dx < beard->zoom() - 0.05f && dy < f - 0.05f) {
                ++inside;
                if (!unchanged) ++changedInside;
            }
        }
    // A fifth is enough, since the beard need not fill its rectangle. With no inside pixels this
    // is 0 > 0 and fails.
    EXPECT_GT(changedInside, inside / 5);
}

class RedEyeEffectTest : public WarpTest {};

TEST_F(RedEyeEffectTest, SpotsSettleOnTheFoundEyesAndStayWithoutAFace) {
    auto redEye = make<RedEyeEffect>(landscape);
    draw(*redEye);
    EXPECT_FLOAT_EQ(redEye->eyes()[0].x, 0);
    EXPECT_FLOAT_EQ(redEye->eyes()[1].y, 0);
    EXPECT_GT(environment->faceRequests, 0);
    const Point left{-0.5f, 0.3f}, right{0.5f, 0.3f};
    showFace(platform::Rect::make(-0.9f, -0.6f, 1.8f, 1.4f), left, right, 1.5f, 1);
    DrawnFrame frame;
    // The spots approach the eyes over several frames, so they get 80 draws to come within 0.02.
    for (int i = 0; i < 80; ++i) frame = draw(*redEye);
    EXPECT_NEAR(redEye->eyes()[0].x, left.x, 0.02f);
    EXPECT_NEAR(redEye->eyes()[1].x, right.x, 0.02f);
    EXPECT_NEAR(redEye->eyes()[0].y, left.y, 0.02f);
    for (Point eye : {left, right}) {
        const Rgba c = frame.pixelAt(eye);
        EXPECT_GT(c.r, 230);
        EXPECT_LT(c.b, 40);
    }
    // Halfway between the eyes there is no spot.
    EXPECT_EQ(frame.pixelAt({0, 0.3f}).b, 255);
    // Losing the face must leave the spots where they settled, not send them back to the origin
    // they started from.
    environment->faces.clear();
    draw(*redEye);
    EXPECT_NEAR(redEye->eyes()[0].x, left.x, 0.02f);
}

class ClownEffectTest : public OverlayTest {};

TEST_F(ClownEffectTest, PaintKeepsThePictureWhereTheOverlayIsClear) {
    loadAtOnce({"clown.png"});
    auto clown = make<ClownEffect>(portrait);
    const DrawnFrame frame = draw(*clown);
    // The corners of the clown picture are clear: the picture shows unchanged there.
    const Point corner = frame.pointOfPixel(1, 1);
    const std::optional<Point> shown = frame.shownAt(corner);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->x, pictureCoordinateOf(corner, frame.maxX, frame.maxY).x, 0.02f);
}

} // namespace
