#include "effects/games/physics/SnakeSegment.h"

#include <box2d/box2d.h>

#include "effects/games/physics/PhysicsBodies.h"

namespace {

constexpr PhysicsMaterial segmentMaterial{1, 0.1f, 0.5f};

// The springs between segments: stiff and critically damped, so the body trails without wobbling.
constexpr float springHertz = 20, springDampingRatio = 1;

} // namespace

SnakeSegment::SnakeSegment(b2World& world, b2Vec2 position, b2Vec2 velocity, int colorIndex, float radius,
                           bool head)
    : colorIndex(colorIndex), position(position), velocity(velocity), world_(world) {
    body_ = &createBody(world, head ? b2_kinematicBody : b2_dynamicBody, position, linearDamping);
    addCircle(*body_, radius, segmentMaterial);
}

SnakeSegment::~SnakeSegment() { world_.DestroyBody(body_); }

void SnakeSegment::setHead(bool head) { body_->SetType(head ? b2_kinematicBody : b2_dynamicBody); }

void SnakeSegment::linkTo(SnakeSegment& next, float length) {
    b2DistanceJointDef joint;
    joint.Initialize(body_, next.body_, body_->GetPosition(), next.body_->GetPosition());
    joint.length = length;
    // A joint whose least and greatest lengths are equal is rigid; the spring needs room to work.
    joint.minLength = 0;
    joint.maxLength = b2_maxFloat;
    b2LinearStiffness(joint.stiffness, joint.damping, springHertz, springDampingRatio, body_, next.body_);
    joint.collideConnected = true;
    world_.CreateJoint(&joint);
}

void SnakeSegment::readBack() { position = body_->GetPosition(); }
