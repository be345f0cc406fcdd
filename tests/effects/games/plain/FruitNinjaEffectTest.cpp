#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "effects/games/plain/FruitNinjaEffect.h"
#include "tests/support/GameDriver.h"

namespace {

using fruitninja::Fruit;

class FruitNinjaEffectTest : public GameTest {
protected:
    // A still disc on the field, every other slot empty.
    static Fruit& placeDisc(FruitNinjaEffect& game, float x, float y, float r) {
        for (Fruit& f : game.fruits()) f.active = false;
        Fruit& fruit = game.fruits()[0];
        fruit = Fruit{};
        fruit.active = true;
        fruit.x = x;
        fruit.y = y;
        fruit.r = r;
        return fruit;
    }

    static int active(const auto& slots) {
        return int(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s.active; }));
    }
};

TEST_F(FruitNinjaEffectTest, TwoThirdsOfTheVolleysAreSingleDiscs) {
    GameDriver game = play<FruitNinjaEffect>(landscape);
    game.step = 1.0f / 30;
    game.run(300);
    const auto& volleys = game.as<FruitNinjaEffect>().volleys();
    const int total = std::accumulate(volleys.begin(), volleys.end(), 0);
    ASSERT_GT(total, 200);
    EXPECT_NEAR(double(volleys[1]) / total, 2.0 / 3, 0.08);
    EXPECT_GT(volleys[5], 0) << "volleys of five come too";
}

struct ArcCase {
    float x, y, xTarget, h;
};

// Each throw peaks at its height and comes back down to its start height where it aimed.
TEST(FruitNinjaArcs, ComeBackToTheirStartHeightAtTheirAim) {
    const std::vector<ArcCase> cases = {{0, -1.5f, 0.5f, 0.3f}, {-1, -1.5f, 1, 0.9f}, {0.8f, -1.5f, -0.8f, 0}};
    for (const ArcCase& c : cases) {
        Fruit fruit;
        fruit.x = c.x;
        fruit.y = c.y;
        FruitNinjaEffect::aim(fruit, c.xTarget, c.h);
        float peak = fruit.y;
        const float step = 1e-4f;
        // Up first, then down until back at the start height.
        do {
            fruit.x += step * fruit.vx;
            fruit.y += step * fruit.vy;
            fruit.vy -= FruitNinjaEffect::gravity * step;
            peak = std::max(peak, fruit.y);
        } while (fruit.vy > 0 || fruit.y > c.y);
        EXPECT_NEAR(peak, c.h, 0.01f);
        EXPECT_NEAR(fruit.x, c.xTarget, 0.01f);
    }
}

TEST_F(FruitNinjaEffectTest, ACutDiscSplitsInTwoHalvesUnlessNoHalfSlotIsFree) {
    GameDriver game = play<FruitNinjaEffect>(landscape);
    game.frames(1);
    auto& ninja = game.as<FruitNinjaEffect>();
    for (auto& piece : ninja.pieces()) piece.active = true;
    Fruit& fruit = placeDisc(ninja, 0, 0, 0.3f);
    ninja.slice(fruit, 0, 0, float(M_PI));
    EXPECT_TRUE(fruit.active) << "the disc stays whole";
    ninja.pieces()[3].active = ninja.pieces()[7].active = false;
    ninja.slice(fruit, 0, 0, float(M_PI));
    EXPECT_FALSE(fruit.active);
    EXPECT_TRUE(ninja.pieces()[3].active && ninja.pieces()[7].active);
    EXPECT_EQ(active(ninja.splatterGroups()), 1);
}

// A bomb bursts five times, and for 5 s of its own time the game runs at half speed with no
// throws and no cuts.
TEST_F(FruitNinjaEffectTest, ABombStopsThrowsAndCutsForFiveSeconds) {
    GameDriver game = play<FruitNinjaEffect>(landscape);
    game.run(1);
    auto& ninja = game.as<FruitNinjaEffect>();
    Fruit& bomb = placeDisc(ninja, 0, 0, 0.3f);
    bomb.bomb = true;
    ninja.slice(bomb, 0, 0, 1);
    ASSERT_TRUE(ninja.bombActive());
    EXPECT_EQ(active(ninja.splatterGroups()), 5);
    const auto volleys = ninja.volleys();
    const float start = ninja.t();
    game.run(2);
    EXPECT_NEAR(ninja.t() - start, 2, 0.05f) << "the clock runs on";
    Fruit& disc = placeDisc(ninja, 0, 0, 0.3f);
    game.drag({0.3f, 0.5f}, {0.7f, 0.5f}, 0.1f);
    EXPECT_TRUE(disc.active) << "no cuts";
    EXPECT_EQ(ninja.volleys(), volleys) << "no throws";
    game.run(3.2f);
    EXPECT_FALSE(ninja.bombActive());
    game.run(3);
    EXPECT_GT(std::accumulate(ninja.volleys().begin(), ninja.volleys().end(), 0),
              std::accumulate(volleys.begin(), volleys.end(), 0));
}

// In a view taller than wide the field lies along the height: a swipe across a disc near the top
// of the view cuts it, which it would not if the touch were only exchanged and not rescaled.
TEST_F(FruitNinjaEffectTest, APortraitSwipeCutsTheDiscUnderIt) {
    GameDriver game = play<FruitNinjaEffect>({64, 192});
    game.frames(1);
    auto& ninja = game.as<FruitNinjaEffect>();
    ASSERT_TRUE(ninja.tall());
    const float maxX = ninja.maxX();
    ASSERT_NEAR(maxX, 3, 1e-4f) << "the field runs up the view";
    const float fx = 2.7f, fy = 0;
    Fruit& disc = placeDisc(ninja, fx, fy, 0.15f);
    const float row = (1 - fx / maxX) / 2;
    game.drag({0.2f, row}, {0.8f, row}, 0.05f);
    EXPECT_FALSE(disc.active);
    EXPECT_EQ(active(ninja.pieces()), 2);
}

} // namespace
