/*
 * Moves a plunger body by hand except while it springs back: step() sets it at home plus the pull
 * each time, and after release() pushes it home with impulses. On arrival the ball's joint is
 * destroyed and the ball keeps its speed.
 */
#include "effects/games/physics/Launcher.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "effects/games/physics/PinballTable.h"

const b2Vec2 Launcher::defaultPosition{38, 26.607143f};

Launcher::Launcher(b2World& world) : world_(world) {
    body_ = &createBody(world, b2_dynamicBody, defaultPosition);
    b2PolygonShape box;
    box.SetAsBox(width / 2, height / 2);
    addFixture(*body_, box, pinballMaterial);
}

void Launcher::pull() { shift_ = std::min(shift_ + deltaShift, longestPull); }

void Launcher::release() {
    // One pull gives 0.3 and is cancelled; two give 0.6 and spring back.
    if (shift_ > deltaShift)
        goingBack_ = true;
    else
        shift_ = 0;
}

void Launcher::holdAt(b2Vec2 position) {
    body_->SetTransform(position, 0);
    body_->SetLinearVelocity({0, 0});
    body_->SetAngularVelocity(0);
}

void Launcher::step() {
    if (!goingBack_) {
        holdAt({defaultPosition.x, defaultPosition.y + shift_});
        return;
    }
    const float y = body_->GetPosition().y;
    if (y > defaultPosition.y) {
        // Negative, so upward, and weaker nearer home; the mass factor makes the speed change ten
        // times the remaining distance, whatever the plunger weighs.
        body_->ApplyLinearImpulse({0, (defaultPosition.y - y) * springConstant * body_->GetMass()},
                                  body_->GetWorldCenter(), true);
        return;
    }
    // Back home: the ball flies on by itself.
    if (joint_) world_.DestroyJoint(joint_);
    joint_ = nullptr;
    holdAt(defaultPosition);
    goingBack_ = false;
    shift_ = 0;
}

void Launcher::hold(b2Body& ball) {
    if (joint_) world_.DestroyJoint(joint_);
    b2DistanceJointDef rigid;
    // Initialize makes the least and greatest lengths the distance, and no spring: rigid.
    rigid.Initialize(body_, &ball, body_->GetPosition(), ball.GetPosition());
    joint_ = world_.CreateJoint(&rigid);
}

void Launcher::forgetJoint(const b2Joint* joint) {
    if (joint == joint_) joint_ = nullptr;
}
