/*
 * Runs a snake game on a Box2D world without gravity and draws it as textured points. Each frame,
 * draw recomputes the sizes, turns the head toward its target, rebuilds the world if the view size
 * has changed, then either steps the physics or plays the death sequence, and draws last.
 * segments_ runs from the tail at index 0 to the head at the back, and the bite test, the growth
 * and the colour ripple all rely on that order. Touches only leave a guide point and a flag under
 * lock_ for the next frame. setup must have made world_ before a snake can be built.
 */
#include "effects/games/physics/SnakeEffect.h"

#include <GLES2/gl2.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/color/ColorMatrix.h"
#include "effects/games/GameStateLine.h"
#include "effects/games/physics/PhysicsBodies.h"
#include "effects/games/physics/SnakeSegment.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(SnakeEffect, DirectionsEffect);

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int velocityIterations = 10, positionIterations = 5;
// Most beads in a side column, and the most bead places along the top or bottom row (the corners
// are left to the columns).
constexpr int columnBeads = 50, rowPlaces = 52;

// Attributes in this shader language cannot be integers, so the index arrives as a float and is
// cast. The array length here must stay equal to SnakeEffect::colorCount, because draw uploads
// that many matrices.
const char* const pointVertexShader = R"glsl(
attribute vec4 position;
attribute float colorIndex;
uniform mat4 matrix;
uniform mat4 colorMatrices[8];
uniform float pointSize;
varying mat4 colorMatrix;

void main() {
    gl_Position = matrix * position;
    gl_PointSize = pointSize;
    colorMatrix = colorMatrices[int(colorIndex)];
}
)glsl";

// Every disc shows the whole picture.
const char* const pointFragmentShader = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform mat3 textureBaseMatrix;
uniform mat3 textureMatrix;
varying mat4 colorMatrix;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    vec2 at = (textureBaseMatrix * textureMatrix * vec3(gl_PointCoord, 1.0)).xy;
    gl_FragColor = vec4(texture2D(s_texture, at).rgb, 1.0) * colorMatrix;
}
)glsl";

// A pushed channel c becomes 0.6c + 0.4.
std::array<ColorMatrix, SnakeEffect::colorCount> colorMatrices() {
    // The position in this list is the colour index kept by segments and food. The two zero
    // matrices only fill the array up to the shader's length.
    constexpr float p = 0.6f;
    ColorMatrix none{};
    return {pushedColorMatrix(1, p, p), pushedColorMatrix(1, 1, p), pushedColorMatrix(p, 1, 1),
            pushedColorMatrix(p, p, 1), identityColorMatrix(),      pushedColorMatrix(1, p, 1),
            none,                       none};
}

float angleOf(b2Vec2 v) { return std::atan2(v.y, v.x); }

// The angle brought into -pi .. pi.
float wrapped(float angle) {
    while (angle > pi) angle -= 2 * pi;
    while (angle < -pi) angle += 2 * pi;
    return angle;
}

// The cast to unsigned keeps the remainder from being negative, so the result is a valid index
// from 0 to 5.
int randomColor() { return int(std::uint32_t(randomNext()) % SnakeEffect::chosenColors); }

} // namespace

// Defined here and not in the header because the unique_ptr members need the complete b2World and
// SnakeSegment types.
SnakeEffect::SnakeEffect() = default;

// Members are destroyed in reverse order of declaration, so world_ would go before segments_. Each
// segment's destructor calls DestroyBody on that world and would then use a dead object.
SnakeEffect::~SnakeEffect() {
    // The segments' bodies live in the world: they go first.
    segments_.clear();
}

float SnakeEffect::simulatedRate(int length) {
    // The head moves at one unit per simulated second, so this rate is also its speed on screen.
    // Length 1 gives 1 / 0.5341 / 5, about 0.37; at length 13 the difference falls to 0.1249, the
    // floor of 0.125 takes over, and the rate stays at 1.6 from there on.
    return 1 / std::max(0.5682f - 0.0341f * float(length), 0.125f) / 5;
}

void SnakeEffect::setup() {
    DirectionsEffect::setup();
    std::lock_guard guard(lock_);
    // The segments must release their bodies before the old world is replaced below. The border
    // body dies with that world, so its pointer is dropped, and the empty worldSize_ makes the
    // next draw build a new border and snake.
    segments_.clear();
    border_ = nullptr;
    worldSize_.reset();
    world_ = std::make_unique<b2World>(b2Vec2(0, 0));
    world_->SetAllowSleeping(false);
}

void SnakeEffect::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, pointVertexShader, std::nullopt, pointFragmentShader));
}

void SnakeEffect::preload() {
    loadAttribs();
    const float at[2] = {0, 0}, color[1] = {0};
    drawPoints(at, color, 1, sizes_.diameter);
    if (shader()) shader()->setDrawnWith(true);
}

std::string SnakeEffect::directions() { return platform::localized("Tap and hold to change direction."); }

// The playing field is the view less one bead diameter on each side, which leaves room for the
// frame of beads. With a diameter of 0.2 and maxX() of 1 the beads are 0.1 wide and the field runs
// from -0.9 to 0.9.
void SnakeEffect::updateSizes() {
    Sizes& s = sizes_;
    s.diameter = EffectEnvironment::current()->isPhone() ? 0.2f : 0.125f;
    s.radius = s.diameter / 2;
    s.beadRadius = s.diameter / 4;
    s.beadDiameter = s.diameter / 2;
    s.left = s.beadDiameter - maxX();
    s.right = maxX() - s.beadDiameter;
    s.top = maxY() - s.beadDiameter;
    s.bottom = -s.top;
}

void SnakeEffect::buildBorder() {
    // The world owns the border body, so it is destroyed through the world; border_ is only a
    // pointer to it.
    if (border_) world_->DestroyBody(border_);
    border_ = &createBody(*world_, b2_staticBody, {0, 0});
    const float x = maxX(), y = maxY();
    // Only dynamic segments ever meet the top edge, and the bounds decide death, so it may stand
    // above the field.
    const b2Vec2 corners[] = {{-x, -y}, {x, -y}, {x, 2 * y}, {-x, 2 * y}};
    for (int i = 0; i < 4; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
        border_->CreateFixture(&edge, 0);
    }
}

// Runs when the view size differs from the one recorded here, so a resize starts the game over
// with a snake of length 1. resetSnake and placePiece take the lock again, which is why the mutex
// is recursive.
void SnakeEffect::generateWorld() {
    std::lock_guard guard(lock_);
    segments_.clear();
    buildBorder();
    resetSnake();
    worldSize_ = stableSize();
}

void SnakeEffect::addHead(b2Vec2 at, b2Vec2 velocity, int color) {
    auto head = std::make_unique<SnakeSegment>(*world_, at, velocity, color, sizes_.radius, true);
    if (!segments_.empty()) {
        SnakeSegment& oldHead = *segments_.back();
        // The old head must turn dynamic before it is linked. A kinematic body has no mass in
        // Box2D, and linkTo derives the spring's stiffness from the masses of the two bodies;
        // between two kinematic bodies it would come out as zero.
        oldHead.setHead(false);
        oldHead.linkTo(*head, sizes_.diameter);
    }
    segments_.push_back(std::move(head));
}

void SnakeEffect::resetSnake() {
    std::lock_guard guard(lock_);
    segments_.clear();
    addHead({0, 0}, {1, 0}, 0);
    timer_ = 0;
    deathTime_.reset();
    // Comes after addHead so that the food is kept clear of the new snake.
    placePiece();
    length_ = 1;
}

void SnakeEffect::placePiece() {
    std::lock_guard guard(lock_);
    const Sizes& s = sizes_;
    const float width = s.right - s.left, height = s.top - s.bottom;
    const auto clearance = [&](b2Vec2 at) {
        float nearest = b2_maxFloat;
        for (const auto& segment : segments_) nearest = std::min(nearest, (segment->position - at).Length());
        return nearest;
    };
    // Once the snake covers most of the field a clear place may not exist: after a bounded number of
    // draws the place farthest from the snake is taken.
    b2Vec2 best{0, 0};
    // Any real clearance is above -1, so the first draw is always taken and best never stays at
    // its initial value.
    float bestClearance = -1;
    for (int i = 0; i < placeTries; ++i) {
        // Keeps the centre at least three radii inside each edge of the field: the lowest value is
        // left + 3r, the highest left + 3r + width - 6r, which is right - 3r. A head that reaches
        // the food there does not cross the edge.
        const b2Vec2 at{s.left + 3 * s.radius + randomFloat() * (width - 3 * s.diameter),
                        s.bottom + 3 * s.radius + randomFloat() * (height - 3 * s.diameter)};
        const float c = clearance(at);
        if (c > bestClearance) {
            best = at;
            bestClearance = c;
        }
        if (c >= s.diameter) break;
    }
    food_ = best;
    foodColor_ = randomColor();
}

void SnakeEffect::guide() {
    std::lock_guard guard(lock_);
    if (segments_.empty()) return;
    b2Vec2 target{guidePoint_.x, guidePoint_.y};
    if (!canInteract()) {
        target = food_;
        guidePoint_ = {food_.x, food_.y};
    }
    SnakeSegment& head = *segments_.back();
    // Close to the target the direction would swing wildly from frame to frame, so the head keeps
    // its last velocity and runs on.
    if ((target - head.position).Length() < sizes_.diameter) return;
    float angle = angleOf(target - head.position);
    // The heading is taken from the neck to the head, not from the velocity, so the limit follows
    // the body's actual shape. A lone head has no neck and may turn to any angle.
    if (segments_.size() >= 2) {
        const float heading = angleOf(head.position - segments_[segments_.size() - 2]->position);
        // The difference is wrapped before it is clamped so that the head turns the short way
        // round. With a heading of 170 degrees and a wanted angle of -170, the raw difference of
        // -340 becomes 20, and the new angle is 190; a wanted turn of 100 degrees is cut to 72.
        angle = heading + std::clamp(wrapped(angle - heading), -turnLimit, turnLimit);
    }
    // Always a unit vector: the speed comes from simulatedRate, not from here.
    head.velocity = {std::cos(angle), std::sin(angle)};
}

bool SnakeEffect::headLeftTheField() const {
    const b2Vec2 p = segments_.back()->position;
    const Sizes& s = sizes_;
    // Tests the rim of the disc, not its centre, so the snake dies as soon as it touches the
    // beads.
    return p.x - s.radius < s.left || p.x + s.radius > s.right || p.y - s.radius < s.bottom ||
           p.y + s.radius > s.top;
}

bool SnakeEffect::headBitTheSnake() const {
    const b2Vec2 p = segments_.back()->position;
    // The neck always touches the head.
    for (std::size_t i = 0; i + 2 < segments_.size(); ++i)
        if ((segments_[i]->position - p).Length() < sizes_.diameter) return true;
    return false;
}

void SnakeEffect::moveSnake() {
    // Returning before the step freezes the whole world after a meal, not just the head.
    if (segments_.empty() || t() - timer_ < pauseAfterMeal) return;
    SnakeSegment& head = *segments_.back();
    head.body().SetLinearVelocity(head.velocity);
    if (head.velocity.LengthSquared() > 0) head.body().SetAwake(true);
    // Splits the frame into steps of at most subStep, the last taking the remainder. At length 13
    // and a frame of 1/30 s, h is 0.0533, which gives three steps of 1/60 and one of 0.0033.
    for (float h = dt() * simulatedRate(length_); h > 0; h -= subStep)
        world_->Step(std::min(h, subStep), velocityIterations, positionIterations);
    // The tests below and the drawing use the copied positions, so these must be refreshed first.
    for (const auto& segment : segments_) segment->readBack();

    // Food is tested before death, so a meal at the very edge counts as a meal. The new head
    // appears where the food was and the old one becomes its neck. The reference head stays valid
    // when segments_ grows, because the vector holds pointers.
    if ((food_ - head.position).Length() < sizes_.diameter) {
        ++length_;
        addHead(food_, head.velocity, foodColor_);
        placePiece();
        timer_ = t();
    } else if (headLeftTheField() || headBitTheSnake()) {
        deathTime_ = t();
        timer_ = t();
    }
}

// Advances once per deathStep. For rippleSeconds only the colours move; after that each step also
// removes the segment at the back. The one left there stays dynamic, but the world is not stepped
// again until resetSnake has made a new head.
void SnakeEffect::snakeDead() {
    if (t() - timer_ < deathStep) return;
    timer_ = t();
    // The colours ripple from the head down to the tail.
    for (std::size_t i = 0; i + 1 < segments_.size(); ++i) segments_[i]->colorIndex = segments_[i + 1]->colorIndex;
    if (!segments_.empty()) segments_.back()->colorIndex = randomColor();
    if (t() - *deathTime_ <= rippleSeconds) return;
    if (!segments_.empty()) segments_.pop_back();
    if (segments_.empty()) resetSnake();
}

float SnakeEffect::pointPixels(float units) const {
    // Converts through the view's width, which spans 2 * maxX() units. A view 1080 pixels wide
    // with maxX() of 1 draws 0.125 units as 67.5 pixels.
    const float pixels = units * size().width * scaleFactor() / (2 * maxX());
    return std::clamp(pixels, 1.0f, largestPointSize_ > 0 ? largestPointSize_ : pixels);
}

void SnakeEffect::drawPoints(const float* positions, const float* colors, int count, float units) {
    Shader* program = shader().get();
    if (!program || count <= 0) return;
    const GLint position = program->attributeWithNameQuiet("position");
    const GLint colorIndex = program->attributeWithNameQuiet("colorIndex");
    if (position < 0 || colorIndex < 0) return;
    EffectEnvironment::current()->enableVertexAttribArray(colorIndex);
    glUniform1f(program->uniformWithNameQuiet("pointSize"), pointPixels(units));
    // The arrays are read from the caller's memory during glDrawArrays, so they need to live only
    // until this method returns.
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLuint(colorIndex), 1, GL_FLOAT, GL_FALSE, 0, colors);
    glDrawArrays(GL_POINTS, 0, count);
}

void SnakeEffect::drawSnake() {
    positions_.clear();
    colors_.clear();
    for (const auto& segment : segments_) {
        positions_.push_back(segment->position.x);
        positions_.push_back(segment->position.y);
        colors_.push_back(float(segment->colorIndex));
    }
    // A dead snake pulses between half and one and a half diameters, the food between 0.9 and 1.1.
    // Only the drawing changes; the collision tests keep using sizes_.diameter.
    const float size = deathTime_ ? sizes_.diameter * (1 + 0.5f * std::cos(4 * t())) : sizes_.diameter;
    drawPoints(positions_.data(), colors_.data(), int(segments_.size()), size);
    const float food[2] = {food_.x, food_.y}, foodColor[1] = {float(foodColor_)};
    drawPoints(food, foodColor, 1, sizes_.diameter * (1 + 0.1f * std::cos(10 * t())));
}

// The beads take the colour of the food, so the frame shows which colour the snake gains next. The
// caps fill the buffer exactly: two columns of 50 make 100 beads, and two rows of 52 places less
// the two corners make 100 as well.
void SnakeEffect::drawBeads() {
    const Sizes& s = sizes_;
    std::array<float, 2 * beadBuffer> at{};
    std::array<float, beadBuffer> color{};
    color.fill(float(foodColor_));
    const float x = maxX(), y = maxY();
    // The two side columns.
    const int n = std::min(int(2 * y / s.beadDiameter), columnBeads);
    int k = 0;
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < n; ++i) {
            at[std::size_t(2 * k)] = side * (x - s.beadRadius);
            // Spreads n beads evenly over the full height. With y of 1.5 and 48 beads the first
            // centre is at 0.5 * 3 / 48 - 1.5, or -1.469. k moves on only after both coordinates
            // are written.
            at[std::size_t(2 * k++ + 1)] = (float(i) + 0.5f) * 2 * y / float(n) - y;
        }
    drawPoints(at.data(), color.data(), k, s.beadDiameter);
    // The top and bottom rows, between the columns.
    const int m = std::min(int(2 * x / s.beadDiameter), rowPlaces);
    k = 0;
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < m - 2; ++i) {
            // The offset of 1.5 skips the corner place. With x of 1 and 32 places the beads run
            // from -0.906 to 0.906.
            at[std::size_t(2 * k)] = (float(i) + 1.5f) * 2 * x / float(m) - x;
            at[std::size_t(2 * k++ + 1)] = side * (y - s.beadRadius);
        }
    drawPoints(at.data(), color.data(), k, s.beadDiameter);
}

void SnakeEffect::draw() {
    loadAttribs();
    // The limit can be queried only with a GL context current, so it is read on the first draw and
    // then kept.
    if (largestPointSize_ <= 0) {
        GLfloat range[2] = {1, 1};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
        largestPointSize_ = std::max(range[1], 1.0f);
    }
    std::lock_guard guard(lock_);
    // The sizes come first because guiding, building and moving all use them.
    updateSizes();
    if (guiding_ || !canInteract()) guide();
    if (!worldSize_ || !(*worldSize_ == stableSize())) generateWorld();
    if (deathTime_)
        snakeDead();
    else
        moveSnake();

    Shader* program = shader().get();
    if (!program) return;
    static const auto matrices = colorMatrices();
    // The matrices are stored by rows and uploaded untransposed, so each row becomes a shader
    // column. The shader multiplies the vector from the left to match.
    glUniformMatrix4fv(program->uniformWithNameQuiet("colorMatrices"), colorCount, GL_FALSE, matrices[0].data());
    loadPointTextureMatrixForShader(*program);
    drawSnake();
    drawBeads();
}

void SnakeEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    std::lock_guard guard(lock_);
    guidePoint_ = point;
    guiding_ = true;
}

void SnakeEffect::dragDoneWithDx(float, float) {
    std::lock_guard guard(lock_);
    // The head's velocity is left alone, so the snake runs straight on after the finger lifts.
    guiding_ = false;
}

std::size_t SnakeEffect::segmentCount() const {
    std::lock_guard guard(lock_);
    return segments_.size();
}

// Index 0 is the tail; an index past the head throws std::out_of_range.
b2Vec2 SnakeEffect::segmentPosition(std::size_t i) const {
    std::lock_guard guard(lock_);
    return segments_.at(i)->position;
}

int SnakeEffect::segmentColor(std::size_t i) const {
    std::lock_guard guard(lock_);
    return segments_.at(i)->colorIndex;
}

b2Vec2 SnakeEffect::headVelocity() const {
    std::lock_guard guard(lock_);
    return segments_.empty() ? b2Vec2(0, 0) : segments_.back()->velocity;
}

// Each point is added as a head and demoted by the next one, so the links match those of a snake
// that grew by eating. Points without a colour get colour 0.
void SnakeEffect::layOutSnake(const std::vector<b2Vec2>& points, const std::vector<int>& colors) {
    std::lock_guard guard(lock_);
    segments_.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const b2Vec2 heading = i > 0 ? points[i] - points[i - 1] : b2Vec2(1, 0);
        b2Vec2 velocity = heading;
        velocity.Normalize();
        addHead(points[i], velocity, i < colors.size() ? colors[i] : 0);
    }
    length_ = int(points.size());
    deathTime_.reset();
}

void SnakeEffect::setFood(b2Vec2 at, int color) {
    std::lock_guard guard(lock_);
    food_ = at;
    foodColor_ = color;
}

// The colours and the body's x, y pairs are listed tail first. Without segments the head and
// heading are left out.
std::string SnakeEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    GameStateLine line;
    line.number("length", length_).flag("dead", deathTime_.has_value()).flag("guiding", guiding_);
    if (!segments_.empty()) {
        const SnakeSegment& head = *segments_.back();
        line.decimals("head", {head.position.x, head.position.y})
            .decimal("heading", angleOf(head.velocity) * 180 / pi, 1);
    }
    std::vector<int> colors;
    std::vector<float> body;
    for (const auto& segment : segments_) {
        colors.push_back(segment->colorIndex);
        body.push_back(segment->position.x);
        body.push_back(segment->position.y);
    }
    return line.decimals("food", {food_.x, food_.y})
        .number("foodColor", foodColor_)
        .list("colors", colors)
        .decimals("body", body)
        .text();
}
