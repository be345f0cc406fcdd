#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <numbers>

#include <box2d/b2_math.h>

#include "engine/effect/StandardEffect.h"

class b2Body;
class b2World;
class Launcher;

// A pinball table of the live picture: a plunger launches the ball up the lane at the right, two
// flippers kick it back up, three round bumpers and the walls throw it about, and a ball lost at
// the bottom comes back on the plunger. Built like the other games but offered by no menu.
//
// Table units: 40 wide and 60 high with y down, mapped onto the whole effect. draw steps the world
// on the render queue and the touches on the main thread change it, both holding the game's lock.
class PinballEffect : public StandardEffect {
public:
    static constexpr float tableWidth = 40, tableHeight = 60;
    static constexpr float ballRadius = 1;
    // The flippers turn at most this far either way.
    static constexpr float flipperLimit = std::numbers::pi_v<float> / 6;
    static constexpr float kick = 150, kickReach = 5.4f;
    static const b2Vec2 restingBall;

    PinballEffect();
    ~PinballEffect() override;

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool drawBehindToolbar() override { return false; }
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    // A table point in effect units.
    platform::Point getPoint(b2Vec2 tablePoint) const;
    // One physics step as a frame makes two.
    void step(float dt);

    b2World& world() { return *world_; }
    Launcher& launcher() { return *launcher_; }
    b2Body* ball() const { return ball_; }
    // 0 the left flipper, 1 the right one.
    b2Body& flipper(int side) const { return *flippers_[std::size_t(side)]; }
    // Forgets a body the world destroyed with a joint of the plunger's.
    class JointKeeper;

private:
    b2Body* createArm(float length, b2Vec2 pivot);
    b2Body* newBall(b2Vec2 at);
    void initBall();
    void checkJoint();
    void clampFlipper(b2Body& flipper);
    void drawBodies();

    std::unique_ptr<JointKeeper> jointKeeper_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Launcher> launcher_;
    std::array<b2Body*, 2> flippers_{};
    b2Body* ball_ = nullptr;
    int lostBalls_ = 0;
    mutable std::recursive_mutex lock_;
};
