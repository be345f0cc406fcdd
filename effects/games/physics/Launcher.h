#pragma once

#include <box2d/b2_math.h>

class b2Body;
class b2Joint;
class b2World;

// The pinball table's plunger: a box in the lane at the right that a held touch pulls down and
// that springs back when let go, throwing the ball it holds up the lane. Table units, y down.
class Launcher {
public:
    static constexpr float width = 2, height = 7.392857f;
    static constexpr float deltaShift = 0.3f;
    static constexpr float springConstant = 10;
    // The most the plunger is pulled: down to the lane's floor.
    static constexpr float longestPull = 18.482143f;
    static const b2Vec2 defaultPosition;

    explicit Launcher(b2World& world);

    b2Body& body() const { return *body_; }
    float shift() const { return shift_; }
    bool goingBack() const { return goingBack_; }
    b2Joint* joint() const { return joint_; }

    // Pulled one notch further, down to the floor.
    void pull();
    // Let go: a pull beyond one notch springs back; a smaller one is cancelled.
    void release();
    // One physics step: the spring back, or held where the pull puts it.
    void step();
    // The ball now rests on the plunger, tied to it by a rigid joint until the plunger is back.
    void hold(b2Body& ball);
    // The joint went with a body: it must not be destroyed again.
    void forgetJoint(const b2Joint* joint);

private:
    void holdAt(b2Vec2 position);

    b2World& world_;
    b2Body* body_ = nullptr;
    b2Joint* joint_ = nullptr;
    float shift_ = 0;
    bool goingBack_ = false;
};
