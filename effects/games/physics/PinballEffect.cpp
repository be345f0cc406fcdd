/*
 * Runs a pinball game in a Box2D world and draws its pieces with the picture. setup() builds the
 * table, plunger, flippers and first ball; each draw() steps twice, then draws the circles and
 * polygons found in the world's body list. A step moves the world, then the plunger, limits the
 * flippers and replaces a lost ball. Touches pull the plunger or kick a flipper. The lock is
 * recursive because draw() holds it while calling step(), which takes it again.
 */
#include "effects/games/physics/PinballEffect.h"

#include <box2d/box2d.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/games/GameStateLine.h"
#include "effects/games/physics/Launcher.h"
#include "effects/games/physics/PinballTable.h"

VANTOR_REGISTER_CLASS(PinballEffect, StandardEffect);

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int velocityIterations = 10, positionIterations = 10;
constexpr float flipperRadius = 1.3f, flipperLength = 7.2f;
const b2Vec2 leftPivot{11.197433f, 56}, rightPivot{25.802568f, 56};
// Touches beyond this share of the half width work the plunger.
constexpr float plungerZone = 0.9f;

} // namespace

// On top of the plunger at rest.
const b2Vec2 PinballEffect::restingBall{38, 21.910713f};

// Box2D destroys a body's joints with the body; the plunger must then forget the ball's joint.
class PinballEffect::JointKeeper : public b2DestructionListener {
public:
    Launcher* launcher = nullptr;

    void SayGoodbye(b2Joint* joint) override {
        if (launcher) launcher->forgetJoint(joint);
    }
    void SayGoodbye(b2Fixture*) override {}
};

PinballEffect::PinballEffect() : jointKeeper_(std::make_unique<JointKeeper>()) {}

PinballEffect::~PinballEffect() {
    // The world goes before the plunger that its listener tells.
    world_.reset();
}

void PinballEffect::setup() {
    StandardEffect::setup();
    std::lock_guard guard(lock_);
    ball_ = nullptr;
    lostBalls_ = 0;
    // The keeper must not point at a plunger that is gone, and the plunger refers to the old
    // world, so both let go before the world is replaced.
    jointKeeper_->launcher = nullptr;
    launcher_.reset();
    // Positive gravity pulls down, as y grows downward.
    world_ = std::make_unique<b2World>(b2Vec2(0, 10));
    // The world keeps only the pointer; the keeper is declared before it and so outlives it.
    world_->SetDestructionListener(jointKeeper_.get());
    buildPinballTable(*world_);
    launcher_ = std::make_unique<Launcher>(*world_);
    jointKeeper_->launcher = launcher_.get();
    // The negative length makes the right blade point left, towards the other flipper.
    flippers_ = {createArm(flipperLength, leftPivot), createArm(-flipperLength, rightPivot)};
    initBall();
}

b2Body* PinballEffect::createArm(float length, b2Vec2 pivot) {
    b2Body& arm = createBody(*world_, b2_dynamicBody, pivot);
    addCircle(arm, flipperRadius, pinballMaterial);
    // From the hub's tangent points to the tip.
    const float r2 = flipperRadius * flipperRadius;
    // For a length of 7.2 the tangent points lie at x 0.23 and y 1.28 either side. A negative
    // length flips both signs, which gives the same outline turned by half a turn.
    const float across = flipperRadius * std::sqrt(length * length - r2) / length;
    const b2Vec2 outline[] = {{0, 0}, {r2 / length, -across}, {length, 0}, {r2 / length, across}};
    b2PolygonShape blade;
    blade.Set(outline, 4);
    addFixture(arm, blade, pinballMaterial);

    // A fixed pivot with an empty circle, hinged to the arm without limits or motor.
    b2Body& anchor = createBody(*world_, b2_staticBody, pivot);
    addCircle(anchor, 0, pinballMaterial);
    b2RevoluteJointDef hinge;
    hinge.Initialize(&anchor, &arm, pivot);
    world_->CreateJoint(&hinge);
    return &arm;
}

b2Body* PinballEffect::newBall(b2Vec2 at) {
    b2Body& ball = createBody(*world_, b2_dynamicBody, at);
    addCircle(ball, ballRadius, pinballMaterial);
    return &ball;
}

void PinballEffect::initBall() {
    // No new ball while the plunger springs back: hold() would fix the joint at the distance of
    // that moment.
    if (ball_ || launcher_->goingBack()) return;
    ball_ = newBall(restingBall);
    checkJoint();
}

void PinballEffect::checkJoint() {
    // Reached only with a new ball, so one in play that rolls back onto the plunger is not tied
    // again.
    if (ball_ && !launcher_->joint()) launcher_->hold(*ball_);
}

// Stands in for hinge limits. With both flippers 30 degrees down the tips are about 2.1 apart,
// just enough for a ball 2 wide to fall through.
void PinballEffect::clampFlipper(b2Body& flipper) {
    const float angle = flipper.GetAngle();
    if (std::abs(angle) <= flipperLimit) return;
    flipper.SetTransform(flipper.GetPosition(), std::clamp(angle, -flipperLimit, flipperLimit));
    flipper.SetAngularVelocity(0);
}

void PinballEffect::step(float dt) {
    std::lock_guard guard(lock_);
    world_->Step(dt, velocityIterations, positionIterations);
    launcher_->step();
    for (b2Body* flipper : flippers_) clampFlipper(*flipper);
    // Lost once its lower edge reaches 60, with the centre at 59.
    if (ball_ && ball_->GetPosition().y + ballRadius >= tableHeight) {
        // Any joint still on the ball goes too, and the keeper tells the plunger.
        world_->DestroyBody(ball_);
        ball_ = nullptr;
        ++lostBalls_;
    }
    // After the plunger's step, so a plunger that has just come home can get its ball at once.
    initBall();
}

platform::Point PinballEffect::getPoint(b2Vec2 p) const {
    // Table (0, 0), the top left, becomes (-maxX, maxY), and (20, 30) the centre.
    return {(p.x / tableWidth - 0.5f) * 2 * maxX(), (0.5f - p.y / tableHeight) * 2 * maxY()};
}

void PinballEffect::drawBodies() {
    std::vector<float> positions, tcoords;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const b2Shape* shape = fixture->GetShape();
            if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                // The hinge anchors' circles have radius 0 and are not drawn.
                if (circle->m_radius <= 0) continue;
                // The angle changes sign because getPoint() turns y over.
                drawCircleAt(getPoint(body->GetWorldPoint(circle->m_p)), 2 * maxX() * circle->m_radius / tableWidth,
                             1, -body->GetAngle());
                continue;
            }
            if (shape->GetType() != b2Shape::e_polygon) continue;
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            positions.clear();
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (int i = 0; i < polygon->m_count; ++i) {
                const platform::Point p = getPoint(body->GetWorldPoint(polygon->m_vertices[i]));
                positions.push_back(p.x);
                positions.push_back(p.y);
                left = std::min(left, p.x), right = std::max(right, p.x);
                bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            }
            // The picture over the piece's bounding box, cropped to the box's shape.
            float crop[8];
            // The small minimum keeps the divisions below from dividing by zero.
            const float width = std::max(right - left, 1e-6f), height = std::max(top - bottom, 1e-6f);
            getTextureCoords(crop, height / width, 1);
            tcoords.clear();
            for (std::size_t i = 0; i < positions.size(); i += 2) {
                // Runs evenly from the crop's first pair at the left bottom to its fourth at the
                // right top, so a vertex halfway across gets the middle.
                tcoords.push_back(crop[0] + (positions[i] - left) / width * (crop[6] - crop[0]));
                tcoords.push_back(crop[1] + (positions[i + 1] - bottom) / height * (crop[7] - crop[1]));
            }
            // Box2D keeps a convex hull in order round it: a fan fills it whatever its size.
            drawArrays(GL_TRIANGLE_FAN, positions.data(), tcoords.data(), polygon->m_count);
        }
}

void PinballEffect::draw() {
    std::lock_guard guard(lock_);
    if (!world_) return;
    // Two full steps, so the table moves on by twice dt() each frame.
    step(dt());
    step(dt());
    loadAttribs();
    drawBodies();
    world_->ClearForces();
}

void PinballEffect::tapAtPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    if (!world_) return;
    if (point.x > plungerZone * maxX()) {
        // Each call is one notch; the pull stays until dragDoneWithDx() releases it.
        launcher_->pull();
        return;
    }
    b2Body& arm = *flippers_[point.x < 0 ? 0 : 1];
    const float towardTip = point.x < 0 ? kickReach : -kickReach;
    arm.SetAwake(true);
    // Negative y is up. Applied 5.4 out from the pivot, the impulse swings the tip upward.
    arm.ApplyLinearImpulse({0, -kick}, arm.GetWorldPoint({towardTip, 0}), true);
}

void PinballEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    // With nothing pulled this changes nothing, so it may follow a flipper touch too.
    if (launcher_) launcher_->release();
}

std::string PinballEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    GameStateLine line;
    line.flag("ball", ball_ != nullptr);
    if (ball_) line.decimals("at", {ball_->GetPosition().x, ball_->GetPosition().y}, 2);
    // Before setup() there is no plunger or flipper to read, so the line ends here.
    if (!launcher_) return line.text();
    const auto degrees = [](const b2Body* arm) { return arm->GetAngle() * 180 / pi; };
    return line.flag("held", launcher_->joint() != nullptr)
        .decimal("pull", launcher_->shift(), 2)
        .flag("returning", launcher_->goingBack())
        .decimals("flippers", {degrees(flippers_[0]), degrees(flippers_[1])}, 1)
        .number("lost", lostBalls_)
        .text();
}
