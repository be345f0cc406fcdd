#include "effects/games/physics/PachinkoEffect.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "effects/games/GameStateLine.h"
#include "effects/games/physics/PachinkoElement.h"
#include "effects/games/physics/PhysicsBodies.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(PachinkoEffect, PlainEffect);

namespace {

constexpr float fieldOfView = std::numbers::pi_v<float> / 4;
constexpr int velocityIterations = 6, positionIterations = 2;
// A ball this far below the bottom edge (less its radius) has left the board.
constexpr float bottomEdge = -7.35f;
// The walls reach twice as high as the board, so that a ball thrown up comes down inside.
constexpr float wallTop = 15;
constexpr int pinRows = 5;

// Across the board between the walls, so that a ball never starts inside one.
float randomX() { return (2 * randomFloat() - 1) * (PachinkoEffect::rightX - PachinkoEffect::ballRadius); }

b2Vec2 randomBoardPoint() {
    const float x = randomX();
    const float y = (2 * randomFloat() - 1) * PachinkoEffect::topY;
    return {x, y};
}

} // namespace

PachinkoEffect::PachinkoEffect() = default;

PachinkoEffect::~PachinkoEffect() {
    // The balls' bodies live in the world: they go first.
    balls_.clear();
}

void PachinkoEffect::setup() {
    PlainEffect::setup();
    std::lock_guard guard(lock_);
    dragged_ = nullptr;
    balls_.clear();
    gravity_ = {0, -standardGravity};
    world_ = std::make_unique<b2World>(gravity_);
    buildGround();
    for (int i = 0; i < ballCount; ++i)
        balls_.push_back(std::make_unique<PachinkoElement>(*world_, randomBoardPoint(), ballRadius));
}

void PachinkoEffect::buildGround() {
    ground_ = &createBody(*world_, b2_staticBody, {0, 0});
    b2EdgeShape wall;
    wall.SetTwoSided({rightX, -topY}, {rightX, wallTop});
    ground_->CreateFixture(&wall, 0);
    wall.SetTwoSided({-rightX, wallTop}, {-rightX, -topY});
    ground_->CreateFixture(&wall, 0);
    // Rows of three and of two pins in turn, the rows evenly over the board's height.
    std::size_t pin = 0;
    for (int row = 0; row < pinRows; ++row) {
        const bool threePins = row % 2 == 0;
        const float offset = threePins ? 1 : 1.5f;
        const float y = ((float(row) + 0.5f) * 2 / pinRows - 1) * topY;
        for (int i = 0; i < (threePins ? 3 : 2); ++i) {
            pins_[pin] = {((offset + float(i)) / 2 - 1) * rightX, y};
            b2CircleShape circle;
            circle.m_p = pins_[pin++];
            circle.m_radius = pinRadius;
            addFixture(*ground_, circle, PhysicsMaterial{});
        }
    }
}

float PachinkoEffect::cameraZ() const {
    const float z = maxX() > maxY() ? -3.5f : -4.5f;
    return EffectEnvironment::current()->isTallScreen() ? z + 2 : z;
}

void PachinkoEffect::loadMvpMatrix() {
    Mat4 m = mat4MakePerspective(fieldOfView, maxX() / maxY(), 1, 20);
    setMvpMatrix(mat4Translate(m, 0, 0, cameraZ()));
    flipYMatrix();
}

float PachinkoEffect::worldUnitsPerEffectUnit() const {
    const float distance = -(ballZ + cameraZ());
    const float halfHeight = maxY() > 0 ? maxY() : 1;
    return distance * std::tan(fieldOfView / 2) / halfHeight;
}

b2Vec2 PachinkoEffect::worldPoint(platform::Point p) const {
    const float scale = worldUnitsPerEffectUnit();
    return {p.x * scale, p.y * scale};
}

void PachinkoEffect::updateGravity() {
    std::lock_guard guard(lock_);
    if (!fullScreen()) {
        if (updating_) stopAccelerometer();
        updating_ = false;
        gravity_ = {0, -standardGravity};
        return;
    }
    if (!updating_) startAccelerometer();
    updating_ = true;
    // Until a reading comes (never, on a desktop) the board stays upright.
    gravity_ = hasAccelerometerReading() ? b2Vec2(standardGravity * accelX(), standardGravity * accelY())
                                         : b2Vec2(0, -standardGravity);
}

void PachinkoEffect::stepWorld() {
    world_->SetGravity(gravity_);
    world_->Step(std::min(dt(), longestStep), velocityIterations, positionIterations);
}

void PachinkoEffect::drawBalls() {
    for (const auto& ball : balls_) {
        const b2Vec2 p = ball->position();
        drawSphereAt({p.x, p.y, ballZ}, ball->matx(), ball->r());
        ball->rollTo(p);
        // Under upside-down gravity a ball leaves at the top and stays out until gravity brings it
        // back down through the board.
        if (p.y < bottomEdge - ball->r())
            ball->body().SetTransform({randomX(), topY + ball->r()}, 0);
    }
}

void PachinkoEffect::drawPins() {
    for (const b2Vec2& pin : pins_) drawSphereAt({pin.x, pin.y, ballZ}, mat4Identity(), pinRadius);
}

void PachinkoEffect::draw() {
    loadAttribs();
    if (!world_) return;
    updateGravity();
    {
        std::lock_guard guard(lock_);
        stepWorld();
        drawBalls();
    }
    // The pins never move: no lock.
    if (fullScreen()) drawPins();
}

void PachinkoEffect::tapAtPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (dragged_) dragged_->body().SetEnabled(true);
    dragged_ = nullptr;
    const b2Vec2 at = worldPoint(point);
    for (const auto& ball : balls_)
        if ((ball->position() - at).Length() < ball->r()) dragged_ = ball.get();
    if (!dragged_) return;
    // Held, the ball neither moves nor collides, and it is let go from rest.
    dragged_->body().SetEnabled(false);
    dragged_->body().SetLinearVelocity({0, 0});
    dragged_->body().SetAngularVelocity(0);
}

void PachinkoEffect::dragToPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (dragged_) dragged_->body().SetTransform(worldPoint(point), 0);
}

void PachinkoEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    if (dragged_) dragged_->body().SetEnabled(true);
    dragged_ = nullptr;
}

b2Vec2 PachinkoEffect::gravity() const {
    std::lock_guard guard(lock_);
    return gravity_;
}

std::vector<b2Vec2> PachinkoEffect::ballPositions() const {
    std::lock_guard guard(lock_);
    std::vector<b2Vec2> positions;
    for (const auto& ball : balls_) positions.push_back(ball->position());
    return positions;
}

int PachinkoEffect::draggedBall() const {
    std::lock_guard guard(lock_);
    for (std::size_t i = 0; i < balls_.size(); ++i)
        if (balls_[i].get() == dragged_) return int(i);
    return -1;
}

std::string PachinkoEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    std::vector<float> at;
    for (const b2Vec2& p : ballPositions()) {
        at.push_back(p.x);
        at.push_back(p.y);
    }
    const b2Vec2 g = gravity_;
    return GameStateLine()
        .decimals("gravity", {g.x, g.y}, 2)
        .number("dragged", draggedBall())
        .decimal("unit", worldUnitsPerEffectUnit(), 4)
        .decimals("balls", at, 2)
        .text();
}
