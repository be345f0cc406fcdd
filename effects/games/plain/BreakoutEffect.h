#pragma once

#include <array>
#include <memory>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/StandardEffect.h"

class Shader;

namespace breakout {

struct Ball {
    float x = 0, y = 0, vx = 0, vy = 0;
    float r = 0.1f;
    bool visible = false;
};

struct Paddle {
    float x = 0;
    // Its top and bottom edges.
    float y1 = 0, y2 = 0;
    // Half its width.
    float r = 0.2f;
    float goal = 0;
    bool moving = false;
};

// One dot of a burst brick.
struct Particle {
    float x = 0, y = 0, vx = 0, vy = 0;
    // Where in its picture the dot samples.
    float tx = 0, ty = 0;
    float startTime = 0;
    // The brick's row (its tint) and picture.
    int line = 0, slice = 0;
    bool active = false;
};

} // namespace breakout

// Whether the ball's square touches the rectangle; on contact it turns the ball's vertical speed
// when it met the rectangle's top or bottom, else its sideways speed when it met a side.
bool bounceBallOffRect(breakout::Ball& ball, float left, float right, float bottom, float top);

// The brick-breaking game: a wall of 12 x 6 bricks cut from three pictures slides down from the top;
// the ball bounces off the sides, the top, the paddle that follows the finger and the bricks, and
// each brick hit bursts into a hundred picture dots. A lost ball comes back after 2 s, a cleared
// wall is rebuilt. In a menu cell the paddle follows the ball by itself.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock.
class BreakoutEffect : public StandardEffect {
public:
    static constexpr int columns = 12;
    static constexpr int rows = 6;
    static constexpr int particleSlots = 500;
    static constexpr int dotsPerBrick = 100;

    BreakoutEffect();
    ~BreakoutEffect() override;

    static ColorMatrix rowTint(int row);

    void createShader() override;
    bool needsPreload() override;
    void preload() override;
    void setup() override;
    bool gridEmpty() const;
    void startGame();
    void addBrokenPiece(const platform::Rect& rect, const platform::Rect& trect, int row, int slice);
    void draw() override;
    bool needInterFrames() override { return true; }
    bool drawBehindToolbar() override { return false; }
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool useCameraForPictureCount(int storedCount) override { return storedCount < 3; }
    std::string stateDescription() const override;

    // The rectangle of a brick and of its part of the picture whose crop runs from the first to
    // the last texture pair given, with the wall's bottom edge at `wallBottom`.
    platform::Rect brickRect(int column, int row, float wallBottom) const;
    static platform::Rect brickTextureRect(int column, int row, const float crop[8]);

    int bricksStanding() const;
    bool brick(int column, int row) const { return grid_[std::size_t(column)][std::size_t(row)]; }
    void setBrick(int column, int row, bool standing) { grid_[std::size_t(column)][std::size_t(row)] = standing; }
    int activeDots() const;
    breakout::Ball& ball() { return ball_; }
    const breakout::Paddle& paddle() const { return paddle_; }
    float wallBottom() const;

private:
    void movePaddle(float step);
    void moveBall(float step);
    void hitBricks();
    void serveBall();
    void drawBricks();
    void drawPaddleAndBall();
    void drawDots(float step);

    std::shared_ptr<Shader> dots_;
    bool dotsPreloaded_ = false;
    breakout::Ball ball_;
    breakout::Paddle paddle_;
    float gameStart_ = 0;
    float ballTimer_ = -10;
    std::array<std::array<bool, rows>, columns> grid_{};
    std::array<breakout::Particle, particleSlots> parts_{};
};
