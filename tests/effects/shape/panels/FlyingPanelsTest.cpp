/*
 * Checks flying panels by placing chosen ones by hand, drawing a frame, and reading back their
 * positions, speeds or pixels. Taps, drags and expected pixels go through the same projection as
 * the drawing, so a test can name a spot in panel coordinates and depth. Most tests draw once and
 * then move the whole set out of view, because start positions and speeds vary and a stray panel
 * could take a tap or cover a pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "effects/shape/panels/FlyingPanels2Effect.h"
#include "effects/shape/panels/FlyingPanelsEffect.h"
#include "tests/effects/shape/panels/PanelTestSupport.h"

// Where the flying panels start, how they leave and come back, which a tap takes and what drags
// and flings do; and what they show.

namespace {

class FlyingPanelsTest : public PanelTest {
protected:
    // Every panel out of sight and still, so that a test places the ones it looks at.
    static void clearView(FlyingPanelsEffect& flying) {
        // The depth is kept, since a panel's size on screen and its reach when tapped depend on
        // it. Speed 0 matters as much as the place: a moving panel beyond the edge would be
        // brought back into play.
        for (int j = 0; j < FlyingPanelsEffect::panelCount; ++j) {
            flying.setPanel(j, {-1000, 0, flying.panel(j)[2]});
            flying.setSpeed(j, 0);
        }
    }
    // The effect point at panel j's centre.
    static platform::Point centreOf(const FlyingPanelsEffect& flying, int j) {
        const Vec3& p = flying.panel(j);
        return projected(flying, p[0], p[1], p[2]);
    }
};

} // namespace

TEST_F(FlyingPanelsTest, PanelsStartAtTheirDepthsFlyingRight) {
    auto flying = make<FlyingPanelsEffect>(landscape);
    for (int j = 0; j < FlyingPanelsEffect::panelCount; ++j) {
        const Vec3& p = flying->panel(j);
        // Depth falls as the number rises, in two runs: panel 0 is at 80 and panel 9 at 17, then
        // panel 10 at 10 and panel 19 at 2.8. Higher numbers are therefore nearer, which the tap
        // and picture tests build on.
        const float z = j <= 9 ? 80.0f - 7.0f * static_cast<float>(j) : 10.0f - 0.8f * static_cast<float>(j - 10);
        EXPECT_FLOAT_EQ(p[2], z) << j;
        // The spread grows with depth because the view widens with it: up to 20 at depth 80, but
        // only 0.7 at depth 2.8.
        EXPECT_LE(std::fabs(p[0]), 0.25f * z) << j;
        EXPECT_LE(std::fabs(p[1]), 0.25f * z + 1) << j;
        EXPECT_GE(flying->speed(j), 1) << j;
        EXPECT_LT(flying->speed(j), 3) << j;
        EXPECT_EQ(flying->texture(j), j);
    }
}

TEST_F(FlyingPanelsTest, APanelThatLeavesComesBackFromTheLeftFlyingRight) {
    auto flying = make<FlyingPanelsEffect>(landscape);
    draw(*flying);
    // Half the visible width at this panel's depth. The limits below lie 1 further out, so that
    // the panel is wholly out of sight when it changes sides.
    const float z = flying->panel(12)[2], edge = 0.5f * z * flying->maxX();
    struct Case {
        const char* name;
        float x, speed;
    };
    // The first panel is already past the right limit. The second starts just inside the left one
    // and needs the frame to cross it: 0.1 at speed -3 takes it from -edge - 0.9 to -edge - 1.2.
    for (const Case& c : {Case{"past the right edge", edge + 1.01f, 2}, Case{"flung out on the left", -edge - 0.9f, -3}}) {
        flying->setPanel(12, {c.x, 0.5f, z});
        flying->setSpeed(12, c.speed);
        draw(*flying, 0.1f);
        EXPECT_LT(flying->panel(12)[0], -edge - 1) << c.name;
        EXPECT_GE(flying->panel(12)[0], -edge - 2) << c.name;
        // For the flung panel this is the telling check: its place after the move alone would also
        // lie between the two bounds above, but its speed would still be -3.
        EXPECT_GE(flying->speed(12), 1) << c.name;
        EXPECT_FLOAT_EQ(flying->panel(12)[2], z) << c.name;
    }
    // A stopped panel never leaves, wherever it is.
    flying->setPanel(12, {edge + 5, 0, z});
    flying->setSpeed(12, 0);
    draw(*flying, 0.1f);
    // At edge + 5 a moving panel would have been sent to the left, so an unchanged place shows
    // that speed 0 exempts it.
    EXPECT_FLOAT_EQ(flying->panel(12)[0], edge + 5);
}

TEST_F(FlyingPanelsTest, ATapTakesTheNearestPanelUnderTheFingerAndStopsIt) {
    auto flying = make<FlyingPanelsEffect>(landscape);
    draw(*flying);
    clearView(*flying);
    // Panels 5 and 15 lie behind one another on the same line of sight.
    flying->setPanel(5, {0.5f * 45 / 6, 0.3f * 45 / 6, 45});
    // Both have the same ratio of place to depth: 3.75 / 45 equals 0.5 / 6, and 2.25 / 45 equals
    // 0.3 / 6. They project to one point, and only depth can decide between them.
    flying->setPanel(15, {0.5f, 0.3f, 6});
    flying->setSpeed(5, 2);
    flying->setSpeed(15, 2);
    for (int flip : {1, -1}) {
        // The pick must come out the same with the vertical axis either way up, so the tapped
        // point is mirrored along with the setting.
        environment->flip = flip;
        platform::Point at = centreOf(*flying, 15);
        at.y *= static_cast<float>(flip);
        flying->tapAtPoint(at);
        EXPECT_EQ(flying->selectedPanel(), 15) << "yFlip " << flip;
        EXPECT_EQ(flying->speed(15), 0);
        EXPECT_EQ(flying->speed(5), 2);
        // Set moving again, or the second pass would find it stopped without the tap having done
        // anything.
        flying->setSpeed(15, 2);
    }
    environment->flip = 1;
    // With the near one gone, the far one is taken.
    flying->setPanel(15, {-1000, 0, 6});
    flying->tapAtPoint(centreOf(*flying, 5));
    EXPECT_EQ(flying->selectedPanel(), 5);
}

TEST_F(FlyingPanelsTest, ADragSlidesTheTakenPanelAndAFlingSetsItFlying) {
    auto flying = make<FlyingPanelsEffect>(landscape);
    draw(*flying);
    clearView(*flying);
    flying->setPanel(17, {0, 0, flying->panel(17)[2]});
    const float z = flying->panel(17)[2];
    flying->tapAtPoint(centreOf(*flying, 17));
    ASSERT_EQ(flying->selectedPanel(), 17);
    const platform::Point to = projected(*flying, 1.5f, 0, z);
    // The finger also strays 0.2 vertically. The panel must follow it sideways only and keep its
    // height.
    flying->dragToPoint({to.x, to.y + 0.2f});
    EXPECT_NEAR(flying->panel(17)[0], 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(flying->panel(17)[1], 0);
    const float m0 = flying->mvpMatrix()[0];
    flying->dragDoneWithDx(-0.5f, 0.3f);
    // A sideways movement d at depth z appears as d * m0 / z, so the fling is turned back into
    // panel units with z / m0. Panel 17 is at depth 4.4, which gives -2.2 / m0. The vertical 0.3
    // plays no part.
    EXPECT_FLOAT_EQ(flying->speed(17), -0.5f * z / m0);
    // A finger that rested leaves it stopped.
    flying->tapAtPoint(centreOf(*flying, 17));
    flying->dragDoneWithDx(0, 0);
    EXPECT_EQ(flying->speed(17), 0);
}

TEST_F(FlyingPanelsTest, AfterATapThatMissedDragsAndFlingsChangeNothing) {
    auto flying = make<FlyingPanelsEffect>(landscape);
    draw(*flying);
    clearView(*flying);
    // With the panels moved to x = -1000 nothing lies under the middle of the view, so this tap
    // must clear the selection.
    flying->tapAtPoint({0, 0});
    ASSERT_EQ(flying->selectedPanel(), -1);
    flying->dragToPoint({0.5f, 0.5f});
    flying->dragDoneWithDx(2, 0);
    for (int j = 0; j < FlyingPanelsEffect::panelCount; ++j) {
        EXPECT_EQ(flying->panel(j)[0], -1000) << j;
        EXPECT_EQ(flying->speed(j), 0) << j;
    }
}

TEST_F(FlyingPanelsTest, RectanglesShowTheirStoredPicturesUprightWhereTheyAreProjected) {
    QuadrantPictures::Installed installed(std::make_shared<QuadrantPictures>(std::vector<Quadrants>{first, second}));
    auto flying = make<FlyingPanelsEffect>(wide);
    draw(*flying);
    clearView(*flying);
    // With the live picture three pictures: 1 and 2 are the stored ones.
    flying->setPanel(19, {-1.3f, 0.2f, 6});
    flying->setTexture(19, 1);
    flying->setPanel(18, {1.3f, -0.2f, 6.5f});
    flying->setTexture(18, 2);
    const DrawnFrame frame = draw(*flying);
    struct Panel {
        int j;
        Quadrants colours;
    };
    for (const Panel& panel : {Panel{19, first}, Panel{18, second}}) {
        const Vec3& p = flying->panel(panel.j);
        // Points halfway from the centre to the edges, one in the middle of each quadrant: top
        // left, top right, bottom left, bottom right. Quadrants lists its colours in that order,
        // so a mirrored or upside-down picture fails.
        const float corner[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
        for (int q = 0; q < 4; ++q) {
            const Rgba shown = frame.pixelAt(projected(*flying, p[0] + corner[q][0], p[1] + corner[q][1], p[2]));
            const Rgba& want = panel.colours[static_cast<std::size_t>(q)];
            EXPECT_TRUE(near(shown, want)) << "panel " << panel.j << " quadrant " << q << ": " << shown.r << ","
                                           << shown.g << "," << shown.b;
        }
        // Beyond its edge nothing is drawn.
        EXPECT_TRUE(clear(frame.pixelAt(projected(*flying, p[0], p[1] + 1.3f, p[2]))));
    }
}

TEST_F(FlyingPanelsTest, AStarShowsItsTipsAndLeavesTheGapsBetweenThem) {
    auto stars = make<FlyingPanels2Effect>(wide, 1);
    draw(*stars);
    clearView(*stars);
    stars->setPanel(19, {0, 0, 4});
    stars->setTexture(19, -1);
    const DrawnFrame frame = draw(*stars);
    const float pi = 3.14159265f;
    EXPECT_TRUE(frame.shownAt(projected(*stars, 0, 0, 4)).has_value());
    // Near the top tip, and inside each of the five points.
    for (int k = 0; k < 5; ++k) {
        // The tips stand 72 degrees apart, starting straight up: 90, 162, 234 and so on. The gaps
        // lie 36 degrees further round. Both are probed at radius 0.8, so a full disc would fail
        // in the gaps and a small shape at the tips.
        const float a = pi / 2 + static_cast<float>(k) * 2 * pi / 5;
        EXPECT_TRUE(frame.shownAt(projected(*stars, 0.8f * std::cos(a), 0.8f * std::sin(a), 4)).has_value()) << k;
        const float gap = a + pi / 5;
        EXPECT_TRUE(clear(frame.pixelAt(projected(*stars, 0.8f * std::cos(gap), 0.8f * std::sin(gap), 4)))) << k;
    }
}

TEST_F(FlyingPanelsTest, TheRandomVariantMixesShapesEachKeptUntilThePanelComesBack) {
    auto mixed = make<FlyingPanels2Effect>(landscape, ShapeCode::random);
    std::set<ShapeCode::Kind> kinds;
    for (int j = 0; j < FlyingPanelsEffect::panelCount; ++j) kinds.insert(ShapeCode::decode(mixed->shapeFor(j)).kind);
    // The shapes are drawn at random, so only a loose lower bound can be asked for, not particular
    // kinds.
    EXPECT_GE(kinds.size(), 3u);
    draw(*mixed);
    const int before = mixed->shapeFor(3);
    // A very short step, which moves a panel by less than 0.03 at the starting speeds, so that
    // panel 3 stays in flight and has no cause to change its shape.
    draw(*mixed, 0.01f);
    EXPECT_EQ(mixed->shapeFor(3), before);
    auto fixed = make<FlyingPanels2Effect>(landscape, 147);
    for (int j = 0; j < FlyingPanelsEffect::panelCount; ++j) EXPECT_EQ(fixed->shapeFor(j), 147);
}
