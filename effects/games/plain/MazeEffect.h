#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/effect/StandardEffect.h"

// One wall panel of the maze, from (x1, y1) to (x2, y2) in squares, and the embedded effect it is
// drawn through (none for most).
struct MazeWall {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::shared_ptr<Effect> effect;
};

// A first-person walk through a random maze of 11 x 11 squares whose walls are panels of the
// pictures, every third through an embedded effect. A vertical drag walks, a horizontal one turns,
// and a release glides on to the next square or quarter turn. Until the first touch, and again once
// the effect is left, the viewer walks by itself along the walls. Leaving it on the exit square
// makes a new maze.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// draw and the maze's renewal also hold the game's own lock.
class MazeEffect : public StandardEffect {
public:
    static constexpr int side = 12;
    // Bit 0 of maze[r][c]: the wall from (c, r + 1) to (c + 1, r + 1); bit 1: from (c + 1, r) to (c + 1, r + 1).
    using Maze = std::array<std::array<int, side>, side>;

    MazeEffect();
    ~MazeEffect() override;

    void setup() override;
    void returnToMenu() override;
    void generateMaze();
    void loadMvpMatrix() override;
    void draw() override;
    void update();
    void tapAtPoint(platform::Point point) override;
    bool canMovePx(int x, int y, int dx, int dy) const;
    void setMoveBounds();
    void dragToPoint(platform::Point point) override;
    void setViewpoint();
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }
    std::string stateDescription() const override;

    const Maze& maze() const { return maze_; }
    const std::vector<MazeWall>& walls() const { return walls_; }
    int locationX() const { return locationX_; }
    int locationY() const { return locationY_; }
    float rotation() const { return rotation_; }
    float moveStep() const { return moveStep_; }
    int moveMin() const { return moveMin_; }
    int moveMax() const { return moveMax_; }
    bool moving() const { return moving_; }
    bool rotating() const { return rotating_; }
    platform::Point viewpoint() const { return viewpoint_; }

private:
    void autoWalk();
    void startStep();
    void turn(float dt);
    void walk(float dt);
    void dealEffects();
    void drawWalls();
    // The heading of a number of quarter turns, whole steps.
    static void heading(float rotation, int& dx, int& dy);

    Maze maze_{};
    std::vector<MazeWall> walls_;
    bool wallsNew_ = true;
    int locationX_ = 2, locationY_ = 2;
    platform::Point viewpoint_{2.5f, 2.5f};
    float rotation_ = 0;
    float moveDx_ = 1, moveDy_ = 0;
    float moveStep_ = 0;
    int moveMin_ = 0, moveMax_ = 0;
    float moveSpeed_ = 0, rotationSpeed_ = 0;
    bool moving_ = false, rotating_ = false, automoving_ = true, justRotated_ = false;
    platform::Point lastPoint_;
    int lastEffectCount_ = -1;
    mutable std::recursive_mutex lock_;
};
