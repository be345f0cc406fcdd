/*
 * Fills Box2D definitions and hands back what was created as references; the world owns the
 * bodies, and each body its fixtures.
 */
#include "effects/games/physics/PhysicsBodies.h"

#include <box2d/box2d.h>

b2Body& createBody(b2World& world, b2BodyType type, b2Vec2 position, float linearDamping) {
    b2BodyDef definition;
    definition.type = type;
    definition.position = position;
    definition.linearDamping = linearDamping;
    // Not to be called during a world step, when Box2D creates no bodies.
    return *world.CreateBody(&definition);
}

b2Fixture& addFixture(b2Body& body, const b2Shape& shape, const PhysicsMaterial& material) {
    b2FixtureDef fixture;
    // Box2D clones the shape, so a caller's local one will do.
    fixture.shape = &shape;
    fixture.density = material.density;
    fixture.friction = material.friction;
    fixture.restitution = material.restitution;
    return *body.CreateFixture(&fixture);
}

b2Fixture& addCircle(b2Body& body, float radius, const PhysicsMaterial& material) {
    b2CircleShape circle;
    circle.m_radius = radius;
    return addFixture(body, circle, material);
}
