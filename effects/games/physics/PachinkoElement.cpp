#include "effects/games/physics/PachinkoElement.h"

#include <box2d/box2d.h>

PachinkoElement::PachinkoElement(b2World& world, b2Vec2 position, float radius)
    : world_(world), oldPos_(position), r_(radius) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    body_ = world.CreateBody(&definition);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = density;
    fixture.friction = friction;
    fixture.restitution = restitution;
    body_->CreateFixture(&fixture);
}

PachinkoElement::~PachinkoElement() { world_.DestroyBody(body_); }

b2Vec2 PachinkoElement::position() const { return body_->GetPosition(); }

void PachinkoElement::rollTo(b2Vec2 position) {
    const b2Vec2 d = position - oldPos_;
    oldPos_ = position;
    const float distance = d.Length();
    if (distance <= 0) return;
    matx_ = mat4Multiply(mat4MakeAxisRotation({d.y, -d.x, 0}, -distance / 2), matx_);
}
