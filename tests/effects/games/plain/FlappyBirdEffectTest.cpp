#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// In a view so wide that four pillar pairs fill their slots long before the first has crossed it,
// the next pair waits for a free slot; when the first leaves at the left, its slot comes back at
// the right edge, far more than the spacing behind the last pair. The bird meanwhile flies through
// the gaps, flapping whenever it sinks below the middle of the next gap.
TEST_F(FlappyBirdEffectTest, InAWideViewTheNextPillarWaitsForAFreeSlot) {
    GameDriver game = play<FlappyBirdEffect>({640, 64});
    auto& bird = game.as<FlappyBirdEffect>();
    game.tap({0.5f, 0.5f});
    game.frames(1);
    const float maxX = game.lastFrame().maxX;
    ASSERT_GT(maxX, 9);
    std::array<bool, FlappyBirdEffect::wallSlots> wasActive{};
    int made = 0, fullFrames = 0;
    std::size_t firstSlot = 0;
    bool reused = false;
    for (int frame = 0; frame < 60 * 40 && !reused; ++frame) {
        ASSERT_EQ(bird.state(), FlappyBirdEffect::flying) << "the bird crashed at frame " << frame;
        const FlappyWall* next = nullptr;
        for (const FlappyWall& wall : bird.walls())
            if (wall.active && wall.x + 0.35f > 0 && (!next || wall.x < next->x)) next = &wall;
        // A flap lifts the bird by 0.29 at most, the gap leaves it 0.4 to move in.
        if (bird.birdY() < (next ? next->gapY + 0.025f : 0)) game.tap({0.5f, 0.5f});
        float rightmost = -100;
        int active = 0;
        for (const FlappyWall& wall : bird.walls())
            if (wall.active) rightmost = std::max(rightmost, wall.x), ++active;
        const bool full = active == FlappyBirdEffect::wallSlots;
        game.frames(1);
        for (std::size_t i = 0; i < wasActive.size(); ++i) {
            const FlappyWall& wall = bird.walls()[i];
            if (wall.active && !wasActive[i]) {
                if (++made == 1) firstSlot = i;
                EXPECT_FALSE(full) << "a pillar came while every slot was in use";
                EXPECT_NEAR(wall.x, maxX + 0.2f, 0.7f / 60 + 1e-4f);
                EXPECT_GT(wall.x - rightmost, 1.2f - 0.7f / 60);
                reused = made > FlappyBirdEffect::wallSlots;
                if (reused) {
                    EXPECT_EQ(i, firstSlot) << "the first pair's slot, freed when it left";
                    EXPECT_GT(wall.x - rightmost, 3) << "the slot came back long after the spacing allowed one";
                }
            }
            wasActive[i] = wall.active;
        }
        if (full && rightmost < maxX - 1) ++fullFrames;
    }
    EXPECT_TRUE(reused);
    EXPECT_GT(fullFrames, 60) << "pillars were due while all four slots were in use";
}

} // namespace
