#pragma once

#include <box2d/b2_body.h>

class b2Fixture;
class b2Shape;

// What the physics games' pieces are made of.
struct PhysicsMaterial {
    float density = 0, friction = 0.2f, restitution = 0;
};

// A body of the type at a place in the world; the world owns it.
b2Body& createBody(b2World& world, b2BodyType type, b2Vec2 position, float linearDamping = 0);
b2Fixture& addFixture(b2Body& body, const b2Shape& shape, const PhysicsMaterial& material);
// A circle round the body's origin.
b2Fixture& addCircle(b2Body& body, float radius, const PhysicsMaterial& material);
