#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/effect/DirectionsEffect.h"

class b2Body;
class b2World;
class SnakeSegment;

// The snake: discs of the live picture chained by springs, whose head steers toward the finger (in
// a menu cell, toward the food). Eating a piece of food makes it the new head, so the snake grows
// and speeds up; leaving the field or biting itself kills it, and after a ripple of colours it is
// eaten away from the head and starts again.
//
// The world is in effect units. draw steps and reads it on the render queue holding the game's
// lock; the touches on the main thread only set the guide point.
class SnakeEffect : public DirectionsEffect {
public:
    static constexpr int colorCount = 8;
    // The tints food and segments are given (the last two are never chosen).
    static constexpr int chosenColors = 6;
    // The most the heading turns in one frame.
    static constexpr float turnLimit = 2 * std::numbers::pi_v<float> / 5;
    // Meals are digested for this long before the snake moves on; segments fall off one per step.
    static constexpr float pauseAfterMeal = 0.25f, deathStep = 0.05f, rippleSeconds = 3;
    // The physics step and its iterations.
    static constexpr float subStep = 1.0f / 60;
    // Redraws of a piece of food that lands on the snake before the best candidate is taken.
    static constexpr int placeTries = 100;
    // Beads in one draw call.
    static constexpr int beadBuffer = 100;

    // The sizes of the field, recomputed each frame.
    struct Sizes {
        float diameter = 0.125f, radius = 0.0625f, beadRadius = 0.03125f, beadDiameter = 0.0625f;
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    SnakeEffect();
    ~SnakeEffect() override;

    void setup() override;
    void createShader() override;
    void preload() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    std::string directions() override;
    bool drawBehindToolbar() override { return false; }
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // Seconds of the world simulated per second of play at a length: the longer, the faster, up to
    // the speed of length 13.
    static float simulatedRate(int length);

    void generateWorld();
    void resetSnake();
    void placePiece();
    void guide();
    void moveSnake();
    void snakeDead();

    const Sizes& sizes() const { return sizes_; }
    int length() const { return length_; }
    bool dead() const { return deathTime_.has_value(); }
    std::size_t segmentCount() const;
    b2Vec2 segmentPosition(std::size_t i) const;
    int segmentColor(std::size_t i) const;
    b2Vec2 headVelocity() const;
    b2Vec2 food() const { return food_; }
    int foodColor() const { return foodColor_; }
    // For tests: the snake laid out at these points (tail first, heading from the second last to the
    // last), and the food put at a point.
    void layOutSnake(const std::vector<b2Vec2>& points, const std::vector<int>& colors);
    void setFood(b2Vec2 at, int color);

private:
    void updateSizes();
    void buildBorder();
    void addHead(b2Vec2 at, b2Vec2 velocity, int color);
    bool headLeftTheField() const;
    bool headBitTheSnake() const;
    // The pixels of a point `units` effect units wide, within what the driver draws.
    float pointPixels(float units) const;
    void drawPoints(const float* positions, const float* colors, int count, float units);
    void drawSnake();
    void drawBeads();

    std::vector<std::unique_ptr<SnakeSegment>> segments_;
    b2Vec2 food_{0, 0};
    int foodColor_ = 0;
    std::unique_ptr<b2World> world_;
    b2Body* border_ = nullptr;
    std::optional<platform::Size> worldSize_;
    Sizes sizes_;
    int length_ = 1;
    float timer_ = 0;
    std::optional<float> deathTime_;
    bool guiding_ = false;
    platform::Point guidePoint_;
    // Per-frame point lists, kept so that a frame allocates nothing once the snake has grown.
    std::vector<float> positions_, colors_;
    float largestPointSize_ = 0;
    mutable std::recursive_mutex lock_;
};
