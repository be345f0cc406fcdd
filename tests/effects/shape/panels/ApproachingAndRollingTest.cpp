#include <gtest/gtest.h>

#include <cmath>

#include "effects/color/SwapColorsEffect.h"
#include "effects/shape/panels/ApproachingPanels2Effect.h"
#include "effects/shape/panels/ApproachingPanelsEffect.h"
#include "effects/shape/panels/RollingCirclesEffect.h"
#include "tests/effects/shape/panels/PanelTestSupport.h"

// The approaching panels' places, batches and grab; the rolling discs' roll, fling and program.

namespace {

class ApproachingPanelsTest : public PanelTest {
protected:
    static void clearView(ApproachingPanelsEffect& panels) {
        for (int j = 0; j < ApproachingPanelsEffect::panelCount; ++j) panels.setPanel(j, {-1000, 0, 50});
    }
};

class RollingCirclesTest : public PanelTest {
protected:
    static void clearView(RollingCirclesEffect& discs) {
        for (int j = 0; j < RollingCirclesEffect::discCount; ++j) {
            discs.setDisc(j, {-1000, 0, discs.disc(j)[2]});
            discs.setSpeed(j, 0);
        }
    }
};

} // namespace

TEST_F(ApproachingPanelsTest, OnlyTheSquareOnTheLineOfSightIsRefused) {
    EXPECT_TRUE(ApproachingPanelsEffect::acceptedPlace(1.0f, 5));
    EXPECT_TRUE(ApproachingPanelsEffect::acceptedPlace(-1.3f, 0));
    EXPECT_FALSE(ApproachingPanelsEffect::acceptedPlace(1.0f, 1.0f));
    EXPECT_FALSE(ApproachingPanelsEffect::acceptedPlace(-1.2f, 1.2f));
    auto panels = make<ApproachingPanelsEffect>(landscape);
    for (int j = 0; j < ApproachingPanelsEffect::panelCount; ++j) {
        const Vec3& p = panels->panel(j);
        EXPECT_TRUE(ApproachingPanelsEffect::acceptedPlace(p[0], p[1])) << j;
        EXPECT_LE(std::fabs(p[0]), 5) << j;
        EXPECT_LE(std::fabs(p[1]), 6) << j;
        EXPECT_FLOAT_EQ(p[2], 80 - 0.78f * static_cast<float>(j)) << j;
    }
}

TEST_F(ApproachingPanelsTest, PanelsApproachAndStartAgainFarAwayAtANewPlace) {
    auto panels = make<ApproachingPanelsEffect>(landscape);
    draw(*panels);
    panels->setPanel(4, {3, 3, 0.5f});
    panels->setPanel(5, {3, 3, 20});
    draw(*panels, 0.125f);
    EXPECT_FLOAT_EQ(panels->panel(5)[2], 19);
    EXPECT_FLOAT_EQ(panels->panel(4)[2], 80);
    EXPECT_TRUE(panels->panel(4)[0] != 3 || panels->panel(4)[1] != 3);
}

TEST_F(ApproachingPanelsTest, RectanglesGoOutTwentyPanelsACall) {
    // One stored picture and the live one: two groups of fifty panels each.
    auto pictures = std::make_shared<QuadrantPictures>(std::vector<Quadrants>{first});
    QuadrantPictures::Installed installed(pictures);
    auto panels = make<ApproachingPanelsEffect>(landscape);
    for (int j = 0; j < ApproachingPanelsEffect::panelCount; ++j) panels->setPanelEffect(j, nullptr);
    draw(*panels);
    EXPECT_EQ(panels->lastBatches(), (std::vector<int>{40, 40, 20, 40, 40, 20}));
}

TEST_F(ApproachingPanelsTest, ATapTakesTheNearerOfTwoPanelsAndADragMovesIt) {
    auto panels = make<ApproachingPanelsEffect>(landscape);
    draw(*panels);
    clearView(*panels);
    // The farther one has the higher number, so it is tried first.
    panels->setPanel(10, {2, 2, 30});
    panels->setPanel(90, {2.0f * 40 / 30, 2.0f * 40 / 30, 40});
    const platform::Point at = projected(*panels, 2, 2, 30);
    panels->tapAtPoint(at);
    EXPECT_EQ(panels->selectedPanel(), 10);
    const platform::Point to = projected(*panels, -2, 3, 30);
    panels->dragToPoint(to);
    EXPECT_NEAR(panels->panel(10)[0], -2, 1e-4);
    EXPECT_NEAR(panels->panel(10)[1], 3, 1e-4);
    // A tap that misses leaves drags without effect.
    panels->tapAtPoint(projected(*panels, 0, 0, 30));
    EXPECT_EQ(panels->selectedPanel(), -1);
    panels->dragToPoint(at);
    EXPECT_NEAR(panels->panel(10)[0], -2, 1e-4);
}

TEST_F(ApproachingPanelsTest, AWidePictureMakesAWidePanelHitAllOver) {
    auto pictures = std::make_shared<QuadrantPictures>(std::vector<Quadrants>{first}, 12, 8);
    QuadrantPictures::Installed installed(pictures);
    auto panels = make<ApproachingPanelsEffect>(landscape);
    draw(*panels);
    clearView(*panels);
    // Panel 1 shows the stored picture (index 1 of two).
    panels->setPanel(1, {-3, 2, 30});
    draw(*panels);
    EXPECT_FLOAT_EQ(panels->halfSize(1).width, 1.5f);
    EXPECT_FLOAT_EQ(panels->halfSize(1).height, 1);
    const Vec3& p = panels->panel(1);
    panels->tapAtPoint(projected(*panels, p[0] + 1.4f, p[1] - 0.9f, p[2]));
    EXPECT_EQ(panels->selectedPanel(), 1);
}

TEST_F(ApproachingPanelsTest, TheNearerPanelCoversTheFartherWhicheverIsDrawnLast) {
    for (bool shapes : {false, true}) {
        QuadrantPictures::Installed installed(std::make_shared<QuadrantPictures>(std::vector<Quadrants>{first, second}));
        std::shared_ptr<ApproachingPanelsEffect> panels;
        if (shapes) panels = make<ApproachingPanels2Effect>(wide, 0);
        else panels = make<ApproachingPanelsEffect>(wide);
        draw(*panels);
        clearView(*panels);
        // Panel 1 (the first picture) is drawn before panel 2 (the second) but lies behind it.
        panels->setPanel(1, {-2.5f, 2.5f, 12});
        panels->setPanel(2, {-2.5f, 2.5f, 10});
        const DrawnFrame frame = draw(*panels);
        const Rgba shown = frame.pixelAt(projected(*panels, -2.5f - 0.5f, 2.5f + 0.5f, 10));
        EXPECT_TRUE(near(shown, second[0])) << "shapes " << shapes << ": " << shown.r << "," << shown.g << "," << shown.b;
    }
}

TEST_F(RollingCirclesTest, DiscsStartOnTheHorizonAtTheirDepths) {
    auto discs = make<RollingCirclesEffect>(landscape);
    const float depths[] = {80, 66, 52, 38, 24, 10, 8.4f, 6.8f, 5.2f, 3.6f};
    for (int j = 0; j < RollingCirclesEffect::discCount; ++j) {
        EXPECT_FLOAT_EQ(discs->disc(j)[2], depths[j]) << j;
        EXPECT_EQ(discs->disc(j)[1], 0);
        EXPECT_EQ(discs->rotation(j), 0);
    }
}

TEST_F(RollingCirclesTest, ADragRollsTheDiscByTheDistanceMovedAndAFlingSetsItRolling) {
    auto discs = make<RollingCirclesEffect>(landscape);
    draw(*discs);
    clearView(*discs);
    discs->setDisc(8, {0, 0, 6.8f});
    discs->tapAtPoint(projected(*discs, 0.2f, 0.3f, 6.8f));
    ASSERT_EQ(discs->selectedPanel(), 8);
    EXPECT_EQ(discs->speed(8), 0);
    discs->dragToPoint(projected(*discs, 0.75f, 0.1f, 6.8f));
    EXPECT_NEAR(discs->disc(8)[0], 0.75f, 1e-4);
    EXPECT_NEAR(discs->rotation(8), 0.75f, 1e-4);
    discs->dragToPoint(projected(*discs, 0.5f, 0.1f, 6.8f));
    // Rolled back, it turns back.
    EXPECT_NEAR(discs->rotation(8), 0.5f, 1e-4);
    const float m0 = discs->mvpMatrix()[0];
    discs->dragDoneWithDx(-1, 0);
    EXPECT_FLOAT_EQ(discs->speed(8), -(6.8f - 1) / m0);
    // Flung left it leaves on the left and comes back from there rolling right.
    discs->setDisc(8, {-0.5f * 6.8f * discs->maxX() - 0.9f, 0, 6.8f});
    draw(*discs, 0.1f);
    EXPECT_LT(discs->disc(8)[0], -0.5f * 6.8f * discs->maxX() - 1);
    EXPECT_GE(discs->speed(8), 1);
    // A tap that misses leaves drags and flings without effect.
    discs->tapAtPoint(projected(*discs, 0, 3, 6.8f));
    EXPECT_EQ(discs->selectedPanel(), -1);
    const float speed = discs->speed(8);
    discs->dragToPoint({0, 0});
    discs->dragDoneWithDx(3, 0);
    EXPECT_EQ(discs->speed(8), speed);
}

TEST_F(RollingCirclesTest, ADiscThroughAnEmbeddedEffectLeavesTheNextGroupInTheDiscsOwnProgram) {
    auto discs = make<RollingCirclesEffect>(wide);
    draw(*discs);
    clearView(*discs);
    auto swap = SwapColorsEffect::withPermutation(0);
    swap->createShader();
    swap->setup();
    discs->setDisc(8, {-2, 0, 6.8f});
    discs->setDiscEffect(8, swap);
    discs->setTexture(8, 0);
    discs->setDisc(9, {1.2f, 0, 5.2f});
    discs->setTexture(9, 0);
    const DrawnFrame frame = draw(*discs);
    // The live picture's centre is (128, 128) in the coordinate picture either way round; off
    // centre the swap shows: read a point right of each disc's centre (no turn yet).
    const auto right = [&](int j) {
        const Vec3& p = discs->disc(j);
        return frame.pixelAt(projected(*discs, p[0] + 0.9f, 0, p[2]));
    };
    const Rgba throughSwap = right(8), own = right(9);
    ASSERT_EQ(own.b, 255);
    ASSERT_EQ(throughSwap.b, 255);
    // The disc's own program: a disc's right shows the picture's left half (its picture stands
    // turned by half a turn), red below the middle; through the swap red and green change places.
    EXPECT_LT(own.r, 100);
    EXPECT_GT(own.g, 100);
    EXPECT_GT(throughSwap.r, 100);
    EXPECT_LT(throughSwap.g, 100);
}
