/*
 * Plays a brick-breaking game one frame at a time, in units where y points up and the view runs
 * from -maxX to maxX and from -maxY to maxY. Each frame moves the paddle, then either advances the
 * ball or waits to serve one, and then draws the wall, the paddle and ball, and the dots. A hit
 * clears a grid cell and fills free particle slots, which the dot pass later draws, moves and
 * frees. The wall's height follows from the time since the game started, and a hidden ball's timer
 * decides the next serve. Touches just record where the paddle should go; the next frame acts on
 * it.
 */
#include "effects/games/plain/BreakoutEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/games/GameDrawing.h"
#include "effects/games/GameStateLine.h"
#include "effects/games/plain/DriverRanges.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BreakoutEffect, StandardEffect);

using breakout::Ball;
using breakout::Particle;

namespace {

constexpr float serveSeconds = 2;
// Twelve columns at four to a picture make the three pictures of the wall.
constexpr int bricksAPicture = 4;
constexpr int ballRimPoints = 17;

} // namespace

bool bounceBallOffRect(Ball& ball, float left, float right, float bottom, float top) {
    if (left > ball.x + ball.r || right < ball.x - ball.r || bottom > ball.y + ball.r || top < ball.y - ball.r)
        return false;
    // Only a speed that heads into the rectangle is turned, so a ball still overlapping on the
    // next frame is not sent back in. Top and bottom go first: a corner hit turns vy alone if vy
    // points inwards. With the centre inside the rectangle neither speed turns, yet the contact
    // still counts.
    if ((top < ball.y && ball.vy < 0) || (bottom > ball.y && ball.vy > 0)) ball.vy = -ball.vy;
    else if ((left > ball.x && ball.vx > 0) || (right < ball.x && ball.vx < 0)) ball.vx = -ball.vx;
    return true;
}

BreakoutEffect::BreakoutEffect() = default;
BreakoutEffect::~BreakoutEffect() = default;

// The wall and the dots both take their tint from here, so a burst brick's dots keep its colour.
ColorMatrix BreakoutEffect::rowTint(int row) {
    switch (row) {
    case 0: return pushedColorMatrix(1, 1, 0.6f);
    case 1: return pushedColorMatrix(1, 0.6f, 0.6f);
    case 2: return pushedColorMatrix(1, 0.6f, 1);
    case 3: return pushedColorMatrix(0.6f, 0.6f, 1);
    case 4: {
        // Green from red: 0.8r + 0.2.
        ColorMatrix m = pushedColorMatrix(0.6f, 1, 1);
        m[4] = 0.8f;
        m[5] = 0;
        m[7] = 0.2f;
        return m;
    }
    default: return pushedColorMatrix(0.6f, 1, 1);
    }
}

void BreakoutEffect::createShader() {
    setShader(Shader::swapColorsShader());
    dots_ = Shader::shaderWithName("FruitParticles");
}

// Stays true until the dot program has had its own warm-up draw; without that program the base
// class alone decides.
bool BreakoutEffect::needsPreload() { return StandardEffect::needsPreload() || (dots_ && !dotsPreloaded_); }

void BreakoutEffect::preload() {
    StandardEffect::preload();
    if (!dots_) return;
    loadAttribsForShader(*dots_);
    uploadColorMatrix(*dots_, identityColorMatrix());
    const GLint dotSize = dots_->attributeWithNameQuiet("dotSize");
    if (dotSize >= 0) {
        // With the array disabled, GL feeds the one constant value to every vertex. The location
        // is checked first because -1, cast to unsigned, is no valid index.
        glDisableVertexAttribArray(GLuint(dotSize));
        glVertexAttrib1f(GLuint(dotSize), clampedPointSize(3));
    }
    glUniform1f(dots_->uniformWithNameQuiet("scale"), 1);
    const float point[2] = {0, 0}, tcoord[2] = {0.5f, 0.5f};
    drawArrays(GL_POINTS, point, tcoord, 1);
    dotsPreloaded_ = true;
}

void BreakoutEffect::setup() {
    StandardEffect::setup();
    paddle_.r = 0.2f;
    ball_.r = 0.1f;
    // With t() at 0 the elapsed time already reads 10 s, past the 2 s serve delay, so the first
    // ball comes without a wait.
    ballTimer_ = -10;
    startGame();
}

bool BreakoutEffect::gridEmpty() const { return bricksStanding() == 0; }

int BreakoutEffect::bricksStanding() const {
    int n = 0;
    for (const auto& column : grid_) n += int(std::count(column.begin(), column.end(), true));
    return n;
}

// Restarting the clock also puts the wall back above the view. The ball is left alone, so a caller
// that wants it gone must hide it.
void BreakoutEffect::startGame() {
    for (auto& column : grid_) column.fill(true);
    gameStart_ = t();
}

// The wall starts just above the view, sinks one unit a second and stops with its bottom at the
// middle: with maxY 1.5 it arrives after 1.5 s. Six rows of maxY / 9 then reach up to two thirds
// of maxY, leaving a gap above for the ball.
float BreakoutEffect::wallBottom() const { return std::max(maxY() - (t() - gameStart_), 0.0f); }

platform::Rect BreakoutEffect::brickRect(int column, int row, float wallBottom) const {
    const float w = maxX() / 6, h = maxY() / 9;
    return platform::Rect::make(float(column) * w - maxX(), wallBottom + float(row) * h, w, h);
}

platform::Rect BreakoutEffect::brickTextureRect(int column, int row, const float crop[8]) {
    // The first crop pair holds the left u and the v of the top, the last pair the right u and the
    // v of the bottom. For a crop of 0 to 1 a brick is 0.25 wide, and column 5 is the second brick
    // of its picture, starting at u 0.25.
    const float P = (crop[6] - crop[0]) / bricksAPicture, Q = (crop[1] - crop[7]) / rows;
    return platform::Rect::make(crop[0] + float(column % bricksAPicture) * P, crop[7] + float(row) * Q, P, Q);
}

void BreakoutEffect::addBrokenPiece(const platform::Rect& rect, const platform::Rect& trect, int row, int slice) {
    std::size_t slot = 0;
    // The slot search never goes back, since each slot passed is in use or has just been filled.
    // The 500 slots hold five bricks' dots at once.
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 10; ++k) {
            while (slot < parts_.size() && parts_[slot].active) ++slot;
            // With every slot in use, the rest of the brick's dots are dropped.
            if (slot == parts_.size()) return;
            Particle& dot = parts_[slot];
            const float fi = float(i) / 10, fk = float(k) / 10;
            dot.x = rect.origin.x + fi * rect.size.width;
            dot.y = rect.origin.y + fk * rect.size.height;
            dot.tx = trect.origin.x + fi * trect.size.width;
            dot.ty = trect.origin.y + fk * trect.size.height;
            dot.startTime = t();
            // Dots fly outwards from the brick's middle: the first column gets -0.3 and the last
            // (0.9 - 0.5) x 0.6 = 0.24, each with a little random spread.
            dot.vx = (fi - 0.5f) * 0.6f + (randomFloat() - 0.5f) * 0.2f;
            dot.vy = (fk - 0.5f) * 0.6f + (randomFloat() - 0.5f) * 0.2f;
            dot.line = row;
            dot.slice = slice;
            dot.active = true;
        }
}

int BreakoutEffect::activeDots() const {
    return int(std::count_if(parts_.begin(), parts_.end(), [](const Particle& p) { return p.active; }));
}

void BreakoutEffect::movePaddle(float step) {
    if (!canInteract()) paddle_.goal = ball_.x;
    // Limiting the difference to one step lets the paddle land exactly on its goal instead of
    // swinging round it. With interaction off it keeps moving whether or not a finger is down.
    if (paddle_.moving || !canInteract()) paddle_.x += std::clamp(paddle_.goal - paddle_.x, -step, step);
    paddle_.x = std::clamp(paddle_.x, -maxX() + paddle_.r, maxX() - paddle_.r);
}

void BreakoutEffect::hitBricks() {
    const float w = wallBottom();
    const float bw = maxX() / 6, bh = maxY() / 9;
    // Leaves early when the ball's square misses the whole wall, whose height is 6 x maxY / 9.
    if (ball_.x + ball_.r < -maxX() || ball_.x - ball_.r > maxX() || ball_.y + ball_.r < w ||
        ball_.y - ball_.r > w + 2 * maxY() / 3)
        return;
    // With maxX 1 a brick is 1/6 wide, so a ball at x = 0.1 is in column int(6.6) = 6 and columns
    // 5 to 7 are tested. The cast rounds towards zero, so a centre slightly below the wall counts
    // as row 0.
    const int column = int((maxX() + ball_.x) / bw), row = int((ball_.y - w) / bh);
    // The block round the ball's cell, clipped to the wall: at its right edge or top the cell
    // itself lies outside.
    for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c)
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
            if (!brick(c, r)) continue;
            const platform::Rect rect = brickRect(c, r, w);
            // Contact alone breaks the brick, even when no speed was turned, and one frame can
            // break several.
            if (!bounceBallOffRect(ball_, rect.minX(), rect.maxX(), rect.minY(), rect.maxY())) continue;
            setBrick(c, r, false);
            float crop[8];
            const int picture = c / bricksAPicture;
            // The shape passed here must match the one in drawBricks, or the dots would sample
            // another part of the picture than the brick showed.
            selectTextureForShader(shader().get(), picture, crop, size().height / size().width);
            addBrokenPiece(rect, brickTextureRect(c, r, crop), r, picture);
        }
    // The last brick brings a new wall at once, while the ball is hidden and served again only
    // after the usual delay.
    if (!gridEmpty()) return;
    startGame();
    ball_.visible = false;
    ballTimer_ = t();
}

void BreakoutEffect::moveBall(float step) {
    // Sideways speed is divided by half the view's width, vertical speed is not: with maxX 2, a vx
    // of 0.6 moves the ball 0.3 for each unit of step.
    ball_.x += step * ball_.vx / maxX();
    ball_.y += step * ball_.vy;
    // The ball is lost only when wholly below the view; returning here keeps a hidden ball from
    // hitting anything.
    if (ball_.y < -maxY() - ball_.r) {
        ball_.visible = false;
        ballTimer_ = t();
        return;
    }
    if (ball_.x - ball_.r < -maxX() || ball_.x + ball_.r > maxX()) {
        // Putting the ball back inside before turning it keeps the next frame from finding it past
        // the same wall and turning it again.
        ball_.x = std::clamp(ball_.x, -maxX() + ball_.r, maxX() - ball_.r);
        ball_.vx = -ball_.vx;
    }
    if (ball_.y + ball_.r > maxY()) {
        ball_.y = maxY() - ball_.r;
        ball_.vy = -ball_.vy;
    }
    // Where the ball meets the paddle steers it: 0.1 right of the centre adds 0.1 / 0.2 = 0.5 to
    // vx. The vy test leaves out a ball that touched a side and is still falling.
    if (bounceBallOffRect(ball_, paddle_.x - paddle_.r, paddle_.x + paddle_.r, paddle_.y2, paddle_.y1) && ball_.vy > 0)
        ball_.vx = std::clamp(ball_.vx + (ball_.x - paddle_.x) / paddle_.r, -2.0f, 2.0f);
    hitBricks();
}

void BreakoutEffect::serveBall() {
    if (t() - ballTimer_ <= serveSeconds) return;
    ball_.visible = true;
    // Below the wall's lowest resting place at 0 even with the radius added, so a serve never
    // starts inside a brick.
    ball_.y = -0.2f;
    ball_.x = (maxX() - ball_.r) * (2 * randomFloat() - 1);
    ball_.vx = 0.6f;
    ball_.vy = -1;
}

// Goes by picture and then by row, so the texture is selected 3 times and the tint uploaded 18
// times rather than once a brick.
void BreakoutEffect::drawBricks() {
    Shader& program = *shader();
    const float w = wallBottom();
    for (int g = 0; g < columns / bricksAPicture; ++g) {
        float crop[8];
        selectTextureForShader(&program, g, crop, size().height / size().width);
        for (int row = 0; row < rows; ++row) {
            uploadColorMatrix(program, rowTint(row));
            for (int j = 0; j < bricksAPicture; ++j) {
                const int column = g * bricksAPicture + j;
                if (!brick(column, row)) continue;
                const platform::Rect r = brickRect(column, row, w);
                const platform::Rect tr = brickTextureRect(column, row, crop);
                const float corners[8] = {r.minX(), r.minY(), r.minX(), r.maxY(), r.maxX(), r.minY(), r.maxX(), r.maxY()};
                const float u0 = tr.origin.x, u1 = tr.origin.x + tr.size.width;
                const float v0 = tr.origin.y, v1 = tr.origin.y + tr.size.height;
                const float tcoords[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
                drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
            }
        }
    }
}

// Selects no picture itself, so it relies on the one drawBricks selected last and must run after
// it.
void BreakoutEffect::drawPaddleAndBall() {
    loadAttribs();
    uploadColorMatrix(*shader(), identityColorMatrix());
    const float left = paddle_.x - paddle_.r, right = paddle_.x + paddle_.r;
    const float paddle[8] = {left, paddle_.y1, left, paddle_.y2, right, paddle_.y1, right, paddle_.y2};
    const float paddleT[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    drawArrays(GL_TRIANGLE_STRIP, paddle, paddleT, 4);
    if (!ball_.visible) return;
    std::array<float, 2 * (ballRimPoints + 1)> positions{}, tcoords{};
    positions[0] = ball_.x;
    positions[1] = ball_.y;
    tcoords[0] = tcoords[1] = 0.5f;
    for (int k = 0; k < ballRimPoints; ++k) {
        // Sixteen steps of pi / 8 make the full circle; the seventeenth point repeats the first
        // and closes the fan.
        const float a = float(k) * float(M_PI) / 8;
        positions[std::size_t(2 * k + 2)] = ball_.x + ball_.r * std::cos(a);
        positions[std::size_t(2 * k + 3)] = ball_.y + ball_.r * std::sin(a);
        tcoords[std::size_t(2 * k + 2)] = 0.5f + 0.5f * std::cos(a);
        tcoords[std::size_t(2 * k + 3)] = 0.5f + std::sin(a) / 3;
    }
    drawArrays(GL_TRIANGLE_FAN, positions.data(), tcoords.data(), ballRimPoints + 1);
}

void BreakoutEffect::drawDots(float step) {
    if (!dots_) return;
    Shader& program = *dots_;
    loadAttribsForShader(program);
    const GLint dotSize = program.attributeWithNameQuiet("dotSize");
    if (dotSize >= 0) {
        glDisableVertexAttribArray(GLuint(dotSize));
        glVertexAttrib1f(GLuint(dotSize), clampedPointSize(3 * scaleFactor()));
    }
    glUniform1f(program.uniformWithNameQuiet("scale"), 1);
    std::array<float, 2 * particleSlots> positions{}, tcoords{};
    // No dot has row or picture -1, so the first active one always loads its tint and picture.
    int gathered = 0, line = -1, slice = -1;
    const auto flush = [&] {
        if (gathered > 0) drawArrays(GL_POINTS, positions.data(), tcoords.data(), gathered);
        gathered = 0;
    };
    for (Particle& dot : parts_) {
        if (!dot.active) continue;
        // The limit is drawn afresh for each dot in each frame, so a brick's dots go out a few at
        // a time.
        if (t() - dot.startTime > 0.4f + 1.5f * randomFloat()) {
            dot.active = false;
            continue;
        }
        // Tint and texture hold for a whole draw call, so the dots gathered so far must go out
        // before either changes.
        if (dot.line != line || dot.slice != slice) {
            flush();
            line = dot.line;
            slice = dot.slice;
            uploadColorMatrix(program, rowTint(line));
            float crop[8];
            // Needed for the texture alone: the crop is ignored because each dot carries its own
            // coordinates.
            selectTextureForShader(&program, slice, crop, 1);
        }
        positions[std::size_t(2 * gathered)] = dot.x;
        positions[std::size_t(2 * gathered + 1)] = dot.y;
        tcoords[std::size_t(2 * gathered)] = dot.tx;
        tcoords[std::size_t(2 * gathered + 1)] = dot.ty;
        ++gathered;
        dot.x += step * dot.vx;
        dot.y += step * dot.vy;
        dot.vy -= step;
    }
    // No change of row or picture follows the last group, so it is sent here.
    flush();
}

void BreakoutEffect::draw() {
    if (!shader()) return;
    // A long pause counts as 1/15 s, so a step is at most 0.083. At the serve's vertical speed of
    // 1, the ball's 0.2 high square cannot skip the 0.1 high paddle.
    const float step = std::min(dt(), 1.0f / 15) * 1.25f;
    loadAttribs();
    paddle_.y1 = 0.2f - maxY();
    paddle_.y2 = 0.1f - maxY();
    // The paddle moves at most a step a frame: 1.25 units a second.
    movePaddle(step);
    if (ball_.visible) moveBall(step);
    else serveBall();
    drawBricks();
    drawPaddleAndBall();
    drawDots(step);
}

void BreakoutEffect::tapAtPoint(platform::Point point) {
    EffectSceneServices::current()->disableUI(*this);
    paddle_.moving = true;
    paddle_.goal = point.x;
}

// The goal stays, but during play the paddle stops where it is, even short of that goal.
void BreakoutEffect::dragDoneWithDx(float, float) { paddle_.moving = false; }

std::string BreakoutEffect::stateDescription() const {
    return GameStateLine()
        .number("bricks", bricksStanding())
        .flag("ball", ball_.visible)
        .decimals("position", {ball_.x, ball_.y})
        .decimals("speed", {ball_.vx, ball_.vy})
        .decimal("paddle", paddle_.x)
        .number("dots", activeDots())
        .text();
}
