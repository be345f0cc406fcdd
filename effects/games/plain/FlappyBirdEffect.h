#pragma once

#include <array>
#include <memory>

#include "engine/effect/StandardEffect.h"

class Shader;

// One pillar pair: its centre line, the gap's height, the picture it shows.
struct FlappyWall {
    float x = 0;
    float gapY = 0;
    int texture = 0;
    bool active = false;
};

// Whether the circle of radius 0.15 about (px, py) touches the rectangle from (x, y), w by h.
bool circleHitsRect(float px, float py, float x, float y, float w, float h);

// The tap-to-flap game: a disc of the live picture hangs before the sky; a tap pushes it up while
// gravity pulls it down, and pillar pairs of pictures scroll in from the right with a gap to fly
// through. A pillar or the top of the view makes the bird drop to the ground, where a tap starts
// again. The ground is the live picture repeated and scrolling.
//
// tapAtPoint comes from the main thread and draw runs on the render queue, both under the GL lock.
class FlappyBirdEffect : public StandardEffect {
public:
    enum State { waiting = 0, flying = 1, falling = 2, onTheGround = 3 };
    static constexpr float birdRadius = 0.15f;
    static constexpr int wallSlots = 4;

    FlappyBirdEffect();
    ~FlappyBirdEffect() override;

    void createShader() override;
    void newGame();
    void draw() override;
    void makeWall();
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point) override {}
    std::string directions() override { return "Tap to flap wings."; }
    bool drawBehindToolbar() override { return false; }
    std::string stateDescription() const override;

    int state() const { return state_; }
    float birdY() const { return y_; }
    const std::array<FlappyWall, wallSlots>& walls() const { return walls_; }

private:
    void drawSky();
    void drawGround();
    // Moves, draws and, while flying, tests the pillar pair against the bird at height p.
    void updateWall(FlappyWall& wall, float p);
    void drawBird(float p);

    std::shared_ptr<Shader> repeated_;
    std::array<FlappyWall, wallSlots> walls_{};
    float y_ = 0, dy_ = 0;
    int state_ = waiting;
    float wallTimer_ = 0;
    float floorPos_ = 0;
};
