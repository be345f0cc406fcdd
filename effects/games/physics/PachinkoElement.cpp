/*
 * Ties a circle body's life to an object and turns a matrix by how far the body moved.
 */
#include "effects/games/physics/PachinkoElement.h"

#include <box2d/box2d.h>

#include "effects/games/physics/PhysicsBodies.h"

namespace {

constexpr PhysicsMaterial ballMaterial{1, 0.1f, 0.5f};

} // namespace

PachinkoElement::PachinkoElement(b2World& world, b2Vec2 position, float radius)
    : world_(world), oldPos_(position), r_(radius) {
    body_ = &createBody(world, b2_dynamicBody, position);
    addCircle(*body_, radius, ballMaterial);
}

// The world must still exist here.
PachinkoElement::~PachinkoElement() { world_.DestroyBody(body_); }

b2Vec2 PachinkoElement::position() const { return body_->GetPosition(); }

void PachinkoElement::rollTo(b2Vec2 position) {
    const b2Vec2 d = position - oldPos_;
    oldPos_ = position;
    const float distance = d.Length();
    // Without a move there is no axis to turn about.
    if (distance <= 0) return;
    // A move of (1, 0) turns by -0.5 about (0, -1, 0).
    matx_ = mat4Multiply(mat4MakeAxisRotation({d.y, -d.x, 0}, -distance / 2), matx_);
}
