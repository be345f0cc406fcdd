#pragma once

#include <box2d/b2_math.h>

class b2Body;
class b2World;

// One disc of the snake: its colour, where it is and where it heads, and its body in the snake's
// world: kinematic for the head, which the player steers, dynamic for the rest, which the springs
// between the segments pull along. The body goes with the segment, its joints with it.
class SnakeSegment {
public:
    // So high that a segment keeps no momentum of its own: only the springs move it.
    static constexpr float linearDamping = 1e20f;

    SnakeSegment(b2World& world, b2Vec2 position, b2Vec2 velocity, int colorIndex, float radius, bool head);
    ~SnakeSegment();
    SnakeSegment(const SnakeSegment&) = delete;
    SnakeSegment& operator=(const SnakeSegment&) = delete;

    b2Body& body() const { return *body_; }
    // The head moves as it is told; a segment that stops being the head is pulled along instead.
    void setHead(bool head);
    // Ties this segment to the next one nearer the head by a spring of the given rest length.
    void linkTo(SnakeSegment& next, float length);
    // Reads the position back from the body after a step.
    void readBack();

    int colorIndex = 0;
    b2Vec2 position;
    b2Vec2 velocity;

private:
    b2World& world_;
    b2Body* body_ = nullptr;
};
