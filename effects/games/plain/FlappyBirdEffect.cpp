/*
 * Runs a side-scrolling flying game in four states: the ground scrolls while waiting and flying,
 * the bird drops while falling, and onTheGround holds everything still until a tap calls newGame.
 * draw does both the simulation and the painting, in the order sky, ground, pillars, bird, so that
 * later layers cover earlier ones. The bird stays at x = 0 while the pillars move left, in a fixed
 * set of slots that makeWall fills and updateWall frees. createShader must have loaded the
 * repeating program before draw does anything.
 */
#include "effects/games/plain/FlappyBirdEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(FlappyBirdEffect, StandardEffect);

namespace {

constexpr float gravity = 7;
constexpr float flapSpeed = 2;
constexpr float pillarHalfWidth = 0.2f;
constexpr float pillarSpeed = 0.7f;
constexpr float groundHeight = 0.05f;
// The bird's centre where it lies on the ground.
constexpr float restingHeight = 0.2f;
constexpr float gapBelow = 0.2f, gapAbove = 0.5f;
constexpr float firstPillarSeconds = 2;
// A new pillar comes once the rightmost one is this far inside the right edge.
constexpr float pillarSpacing = 1;
constexpr float sky[3] = {99 / 255.0f, 200 / 255.0f, 210 / 255.0f};
constexpr int birdRimPoints = 30;

// The matrix that lays the unit square onto the selection's crop (strip order), on the live
// picture's base matrix when the picture is the live one.
Mat3 cropMatrix(const float crop[8], int unit, const Mat3& baseMatrix) {
    Mat3 copy = mat3Identity();
    // Column-major scale and offset: a crop from (0.25, 0) to (0.75, 1) gives the scales 0.5 and 1
    // and the offset (0.25, 0), so (1, 1) lands on (0.75, 1).
    copy[0] = crop[6] - crop[0];
    copy[4] = crop[7] - crop[1];
    copy[6] = crop[0];
    copy[7] = crop[1];
    return unit == 0 ? mat3Multiply(baseMatrix, copy) : copy;
}

} // namespace

// Works on the distances between the centres, so one quarter stands for all four. Touching counts
// as a hit. Only the corner needs the true distance: a centre 0.12 beyond both edges passes the
// two band tests, but hypot gives 0.17, more than the radius 0.15, and it misses.
bool circleHitsRect(float px, float py, float x, float y, float w, float h) {
    const float r = FlappyBirdEffect::birdRadius;
    const float dx = std::fabs(px - (x + w / 2)), dy = std::fabs(py - (y + h / 2));
    if (dx > w / 2 + r || dy > h / 2 + r) return false;
    if (dx <= w / 2 || dy <= h / 2) return true;
    return std::hypot(dx - w / 2, dy - h / 2) <= r;
}

FlappyBirdEffect::FlappyBirdEffect() = default;
FlappyBirdEffect::~FlappyBirdEffect() = default;

void FlappyBirdEffect::createShader() {
    StandardEffect::createShader();
    repeated_ = Shader::shaderWithName("RepeatedTexture");
    newGame();
}

// wallTimer_ may keep its old value, as the first tap sets it before the bird flies. floorPos_ is
// kept too, so the ground does not jump on a restart.
void FlappyBirdEffect::newGame() {
    state_ = waiting;
    for (auto& wall : walls_) wall.active = false;
    dy_ = y_ = 0;
    setT(0);
}

void FlappyBirdEffect::makeWall() {
    FlappyWall* free = nullptr;
    float rightmost = -100;
    for (auto& wall : walls_) {
        if (!wall.active) free = &wall;
        else rightmost = std::max(rightmost, wall.x);
    }
    // With maxX() = 1 a pillar enters at 1.2 and the next follows once it is below 0, about 1.7
    // seconds later at speed 0.7. While all slots are in use nothing is added.
    if (!free || rightmost >= maxX() - pillarSpacing) return;
    free->active = true;
    free->x = maxX() + pillarHalfWidth;
    free->gapY = randomFloat() - 0.5f;
    free->texture = randomNext();
}

void FlappyBirdEffect::tapAtPoint(platform::Point) {
    if (state_ == waiting || state_ == flying) {
        // Set, not added, so a flap gives the same lift however fast the bird was falling.
        dy_ = flapSpeed;
        if (state_ == waiting) {
            state_ = flying;
            wallTimer_ = t() + firstPillarSeconds;
        }
    } else if (state_ == onTheGround) {
        newGame();
    }
}

void FlappyBirdEffect::drawSky() {
    auto plain = Shader::plainColorShader();
    if (!plain) return;
    plain->useProgram();
    // With the identity matrix the corners are clip coordinates, so the sky fills the view
    // whatever its extents.
    const Mat4 identity = mat4Identity();
    glUniformMatrix4fv(plain->uniformWithNameQuiet("matrix"), 1, GL_FALSE, identity.data());
    setConstantColor(*plain, sky[0], sky[1], sky[2]);
    const GLint position = plain->attributeWithNameQuiet("position");
    if (position < 0) return;
    const auto corners = cornerStrip(-1, -1, 1, 1);
    glEnableVertexAttribArray(GLuint(position));
    glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, corners.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void FlappyBirdEffect::drawGround() {
    Shader& program = *repeated_;
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, textureBaseMatrix().data());
    const float g = 2 * size().width / size().height;
    // For a square view with maxX() = 1, g is 2 and n is 40 / 2 = 20 copies, each 0.1 wide; the
    // strip shows half a copy's height, 0.05. The offset s then grows by 0.7 * 20 / 2 = 7 copies a
    // second, which is 0.7 units, the speed of the pillars.
    const float n = (2 * maxX() / groundHeight) / g;
    const float s = floorPos_ * pillarSpeed * n / (2 * maxX());
    // Dropping whole copies leaves the repeating picture the same and keeps the coordinate from
    // growing.
    const float u = s - std::floor(s);
    const auto corners = cornerStrip(-maxX(), -maxY(), maxX(), groundHeight - maxY());
    const float tcoords[8] = {u, 1, u + n, 1, u, 0.5f, u + n, 0.5f};
    drawArrays(GL_TRIANGLE_STRIP, corners.data(), tcoords, 4);
}

void FlappyBirdEffect::updateWall(FlappyWall& wall, float p) {
    if (state_ == flying) wall.x -= pillarSpeed * dt();
    if (wall.x + pillarHalfWidth < -maxX()) {
        wall.active = false;
        return;
    }
    Shader& program = *repeated_;
    float crop[8];
    // Square copies of the picture, one a pillar's width, repeat away from the gap.
    const int unit = selectTextureForShader(&program, wall.texture, crop, 1);
    const Mat3 copy = cropMatrix(crop, unit, textureBaseMatrix());
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, copy.data());
    const float left = wall.x - pillarHalfWidth, right = wall.x + pillarHalfWidth, width = 2 * pillarHalfWidth;
    const float upperBottom = wall.gapY + gapAbove, lowerTop = wall.gapY - gapBelow;
    // Whole copies count from the view's edge and the cut one meets the gap: an upper pillar 0.5
    // long and 0.4 wide takes 1.25 copies.
    const float upperCopies = (maxY() - upperBottom) / width, lowerCopies = (lowerTop + maxY()) / width;
    const auto upper = cornerStrip(left, upperBottom, right, maxY());
    const float upperT[8] = {0, upperCopies, 1, upperCopies, 0, 0, 1, 0};
    drawArrays(GL_TRIANGLE_STRIP, upper.data(), upperT, 4);
    const auto lower = cornerStrip(left, -maxY(), right, lowerTop);
    const float lowerT[8] = {0, 1, 1, 1, 0, 1 - lowerCopies, 1, 1 - lowerCopies};
    drawArrays(GL_TRIANGLE_STRIP, lower.data(), lowerT, 4);
    if (state_ != flying) return;
    if (circleHitsRect(0, p, left, upperBottom, width, maxY() - upperBottom) ||
        circleHitsRect(0, p, left, -maxY(), width, lowerTop + maxY())) {
        state_ = falling;
        dy_ = 0;
    }
}

void FlappyBirdEffect::drawBird(float p) {
    // Only the texture coordinates turn, as the disc looks the same at every angle. While the bird
    // climbs, the tilt stays at -0.5; falling at dy_ = -2 gives -1 + 2 * 0.785 = 0.57.
    const float tilt = state_ == waiting ? 0.2f * std::sin(10 * t()) : std::max(-1 - 2 * std::atan2(dy_, 2.0f), -0.5f);
    float crop[8];
    selectTextureForShader(shader().get(), 0, crop, 1);
    std::array<float, 2 * (birdRimPoints + 2)> positions{}, tcoords{};
    positions[0] = 0;
    positions[1] = p;
    tcoords[0] = (crop[0] + crop[6]) / 2;
    tcoords[1] = (crop[1] + crop[7]) / 2;
    for (int i = 0; i <= birdRimPoints; ++i) {
        const float a = float(i) * 2 * float(M_PI) / birdRimPoints;
        positions[std::size_t(2 * i + 2)] = birdRadius * std::cos(a);
        positions[std::size_t(2 * i + 3)] = p + birdRadius * std::sin(a);
        tcoords[std::size_t(2 * i + 2)] = tcoords[0] + (crop[6] - crop[0]) / 2 * std::cos(a + tilt);
        tcoords[std::size_t(2 * i + 3)] = tcoords[1] + (crop[7] - crop[1]) / 2 * std::sin(a + tilt);
    }
    drawArrays(GL_TRIANGLE_FAN, positions.data(), tcoords.data(), birdRimPoints + 2);
}

void FlappyBirdEffect::draw() {
    if (!shader() || !repeated_) return;
    drawSky();
    loadAttribs();
    // Drawing and collisions use the height the bird had when the frame began.
    const float p = y_;
    if (state_ == flying || state_ == falling) {
        dy_ -= gravity * dt();
        y_ += dy_ * dt();
    }
    const float ground = restingHeight - maxY();
    // A flying bird that sinks this far lands at once, without passing through falling. dy_ is
    // left alone, so the bird keeps the tilt it came down with.
    if (y_ < ground) {
        y_ = ground;
        state_ = onTheGround;
    } else if (state_ == waiting || state_ == flying) {
        floorPos_ += dt();
        if (state_ == flying && t() > wallTimer_) makeWall();
    }
    loadAttribsForShader(*repeated_);
    drawGround();
    for (auto& wall : walls_)
        if (wall.active) updateWall(wall, p);
    if (state_ == flying && p + birdRadius > maxY()) {
        state_ = falling;
        dy_ = 0;
    }
    loadAttribs();
    drawBird(p);
}

std::string FlappyBirdEffect::stateDescription() const {
    std::vector<float> pillars, gaps;
    for (const auto& wall : walls_)
        if (wall.active) {
            pillars.push_back(wall.x);
            gaps.push_back(wall.gapY);
        }
    return GameStateLine()
        .number("state", state_)
        .decimal("y", y_)
        .decimal("dy", dy_)
        .decimals("pillars", pillars)
        .decimals("gaps", gaps)
        .text();
}
