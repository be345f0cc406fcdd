#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include <box2d/b2_math.h>

#include "engine/effect/PlainEffect.h"

class b2Body;
class b2World;
class PachinkoElement;

// The pin board: ten balls of the live picture fall through thirteen pins between two walls, bounce
// off the pins and each other, and come back in at the top once they fall out at the bottom. Full
// screen, tilting the device turns gravity; a tap picks a ball up, a drag carries it and the lift
// lets it fall again.
//
// The board is a world of its own units, 10 wide and 15 high round the origin, seen in perspective
// with the balls on a plane some way behind the screen. draw runs on the render queue and the
// touches on the main thread, both holding the game's lock round anything that reads or changes
// the world.
class PachinkoEffect : public PlainEffect {
public:
    static constexpr int ballCount = 10;
    static constexpr int pinCount = 13;
    // The board's half extents: the walls stand at x = +-rightX; balls enter at topY.
    static constexpr float rightX = 5, topY = 7.5f;
    static constexpr float ballRadius = 1, pinRadius = 0.05f;
    // The plane of the balls and pins.
    static constexpr float ballZ = -13;
    // Down, in board units a second squared, and the same per g of the accelerometer.
    static constexpr float standardGravity = 10;
    // The longest time one frame's step simulates.
    static constexpr float longestStep = 1.0f / 30;

    PachinkoEffect();
    ~PachinkoEffect() override;

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // Board units per effect unit on the plane of the balls, as the last frame showed them: a touch
    // lands on the ball drawn under it.
    float worldUnitsPerEffectUnit() const;
    b2Vec2 worldPoint(platform::Point effectPoint) const;
    b2Vec2 gravity() const;
    std::vector<b2Vec2> ballPositions() const;
    // The index of the ball being carried, or -1.
    int draggedBall() const;
    const std::array<b2Vec2, pinCount>& pins() const { return pins_; }
    b2World& world() { return *world_; }

private:
    void buildGround();
    void updateGravity();
    void stepWorld();
    void drawBalls();
    void drawPins();
    // Where the camera stands off the screen plane along z (negative).
    float cameraZ() const;

    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<std::unique_ptr<PachinkoElement>> balls_;
    std::array<b2Vec2, pinCount> pins_{};
    b2Vec2 gravity_{0, -standardGravity};
    // The accelerometer is running (full screen).
    bool updating_ = false;
    PachinkoElement* dragged_ = nullptr;
    mutable std::recursive_mutex lock_;
};
