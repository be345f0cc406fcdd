#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/games/plain/FlappyBirdEffect.h"
#include "tests/support/GameDriver.h"

namespace {

struct HitCase {
    const char* name;
    float px, py;
    bool hit;
};

// The unit square from (0, 0) against the bird's circle of radius 0.15.
TEST(CircleHitsRect, TouchesEdgesAndCornersWithinTheRadius) {
    const float diagonal = 1 / std::sqrt(2.0f);
    const std::vector<HitCase> cases = {
        {"inside", 0.5f, 0.5f, true},
        {"left edge within the radius", -0.14f, 0.5f, true},
        {"left edge beyond the radius", -0.16f, 0.5f, false},
        {"above the top edge", 0.5f, 1.149f, true},
        {"past the top edge", 0.5f, 1.151f, false},
        {"corner at 0.149", 1 + 0.149f * diagonal, 1 + 0.149f * diagonal, true},
        {"corner at 0.151", 1 + 0.151f * diagonal, 1 + 0.151f * diagonal, false},
        {"inside the corner's square but outside the circle", 1.14f, 1.14f, false},
    };
    for (const HitCase& c : cases) EXPECT_EQ(circleHitsRect(c.px, c.py, 0, 0, 1, 1), c.hit) << c.name;
}

class FlappyBirdEffectTest : public GameTest {
protected:
    // Flaps every `interval` seconds for `seconds`.
    static void flap(GameDriver& game, float interval, float seconds) {
        for (float t = 0; t < seconds; t += interval) {
            game.tap({0.5f, 0.5f});
            game.run(interval);
        }
    }
};

TEST_F(FlappyBirdEffectTest, TheFirstPillarComesTwoSecondsAfterTheFirstFlap) {
    GameDriver game = play<FlappyBirdEffect>(landscape);
    game.run(1);
    auto& bird = game.as<FlappyBirdEffect>();
    EXPECT_EQ(bird.state(), FlappyBirdEffect::waiting);
    EXPECT_EQ(bird.birdY(), 0) << "the bird hovers until the first tap";
    flap(game, 0.5f, 1.9f);
    const auto active = [&] {
        int n = 0;
        for (const auto& wall : bird.walls()) n += wall.active ? 1 : 0;
        return n;
    };
    EXPECT_EQ(bird.state(), FlappyBirdEffect::flying);
    EXPECT_EQ(active(), 0);
    flap(game, 0.5f, 0.5f);
    EXPECT_EQ(active(), 1);
}

// Flaps in quick succession carry the bird into the top of the view; it drops to the ground
// whatever is tapped meanwhile, and a tap there starts again.
TEST_F(FlappyBirdEffectTest, ACeilingCrashFallsToTheGroundAndATapRestarts) {
    GameDriver game = play<FlappyBirdEffect>(landscape);
    game.frames(1);
    auto& bird = game.as<FlappyBirdEffect>();
    for (int i = 0; i < 40 && bird.state() != FlappyBirdEffect::falling; ++i) {
        game.tap({0.5f, 0.5f});
        game.run(0.15f);
    }
    ASSERT_EQ(bird.state(), FlappyBirdEffect::falling);
    const float top = bird.birdY();
    game.tap({0.5f, 0.5f});
    game.run(0.05f);
    EXPECT_LT(bird.birdY(), top) << "a tap while falling does nothing";
    game.run(2);
    EXPECT_EQ(bird.state(), FlappyBirdEffect::onTheGround);
    const float ground = bird.birdY();
    EXPECT_NEAR(ground, 0.2f - game.lastFrame().maxY, 1e-5f);
    game.tap({0.5f, 0.5f});
    EXPECT_EQ(bird.state(), FlappyBirdEffect::waiting);
    EXPECT_EQ(bird.birdY(), 0);
}

} // namespace
