#pragma once

#include <box2d/b2_math.h>

#include "engine/render/Matrix.h"

class b2Body;
class b2World;

// One ball of the pin board: a dynamic circle in the board's world, and the turn of the picture on
// it, which rolls with the ball. The body goes with the ball.
class PachinkoElement {
public:

    PachinkoElement(b2World& world, b2Vec2 position, float radius);
    ~PachinkoElement();
    PachinkoElement(const PachinkoElement&) = delete;
    PachinkoElement& operator=(const PachinkoElement&) = delete;

    b2Body& body() const { return *body_; }
    b2Vec2 position() const;
    float r() const { return r_; }
    const Mat4& matx() const { return matx_; }
    // Turns the picture as a ball rolling from where it was last frame to `position` turns.
    void rollTo(b2Vec2 position);

private:
    b2World& world_;
    b2Body* body_ = nullptr;
    b2Vec2 oldPos_;
    float r_;
    Mat4 matx_ = mat4Identity();
};
