#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scenegraph/SceneLayer.h"

class SceneCallbackNode;

// The bubble shooter's game: a hexagonal field of 17 rows of 8 (or, shifted half a bubble right,
// 7) cells hanging from the ceiling, a launcher aimed by touch, the shot's flight in sub-steps
// with bounces off the side walls, snapping, bursts of three or more of a colour, falling groups,
// a ceiling that comes down every 61 seconds and levels one after the other.
//
// Cell values: 0 empty, 1 to 8 a bubble of that colour, -1 blocked by the lowered ceiling. Row 0
// is at the bottom. Node tags name what a node is: 100 r + 10 c + colour a field bubble, colour +
// 90 the next bubble, + 390 the ready one, + 190 the one in flight.
//
// Run on the render queue (its timers) and by touches, both under the effect's lock.
class BobbleLayer : public platform::SceneLayer {
public:
    static constexpr int rows = 17, columns = 8;
    using Grid = std::array<std::array<int, columns>, rows>;
    using Cell = std::pair<int, int>;
    static constexpr float designWidth = 320, designHeight = 480;
    static constexpr float bubbleSize = 37;
    static constexpr float launcherX = 160, launcherY = 480.0f / 7;
    static constexpr float leftWall = 17, rightWall = 303;
    static constexpr int nextTag = 90, readyTag = 390, shotTag = 190;

    // Without one of its pictures the layer stays empty (the message names the file and reason).
    BobbleLayer();
    ~BobbleLayer() override;
    bool isReady() const { return ready_; }

    // The field's geometry.
    static bool isShifted(int row, int moveClip) { return ((row + moveClip) & 1) != 0; }
    static platform::Point tableToPosition(int row, int column, int moveClip);
    // The six neighbours that exist, in the order (row -1, col +0), (-1, +1), (0, -1), (0, +1),
    // (+1, +0), (+1, +1), the columns of the rows above and below taken for the row's shift.
    static std::vector<Cell> neighbours(int row, int column, int moveClip);
    // The level's map: levels 1 to 4 their own, later ones the fifth.
    static Grid levelMap(int level);
    // The aim for a touch in layer units, clamped to 20 ... 160 degrees.
    static float aimAngle(platform::Point touch);

    void touchesBegan(const std::vector<platform::SceneTouch>& touches) override;
    void touchesMoved(const std::vector<platform::SceneTouch>& touches) override;
    void touchesEnded(const std::vector<platform::SceneTouch>& touches) override;

    // The operations of the rules, public for the tests.
    void aimAt(platform::Point layerPoint);
    void shootBubble();
    void moveBubbleStep(float seconds);
    void timeCounter();
    void pushToBottomBubble();
    // Replaces the field with `grid` (nodes made for it) and a new next bubble.
    void setField(const Grid& grid);
    void setReadyColor(int color);

    const Grid& grid() const { return grid_; }
    int moveClip() const { return moveClip_; }
    float angle() const { return angle_; }
    int readyColor() const { return readyColor_; }
    int nextColor() const { return nextColor_; }
    bool shootingAllowed() const { return shootingAllowed_; }
    bool shotInFlight() const { return shot_ != nullptr; }
    platform::Point shotPosition() const;
    int secondsCounter() const { return seconds_; }
    int waitingTime() const { return waiting_; }
    std::size_t fieldCount() const { return field_.size(); }
    std::size_t fallingCount() const { return falling_.size(); }
    int shakes() const { return shakeCount_; }
    bool gameOver() const { return gameOver_; }
    int bursts() const { return bursts_; }
    // The distinct colours in the field, in the order they first appear.
    std::vector<int> checkRemainBubbleColor() const;

private:
    void variableInit();
    void displayLevel();
    void drawBubble();
    void newBubble();
    void shootBubbleReady();
    void showArrow();
    void moveBubble(float elapsed);
    // Whether the shot stops at (x, y), moving by (dx, dy) a step; when it does it snaps.
    bool collisionBubble(float x, float y, float dx, float dy);
    void getlink(int row, int column, int color);
    void removeBubble();
    void checkDroped();
    void checkBubbles(int row, int column);
    void addDropedBubble();
    void dropBalls(float dt);
    void getSpritesTable();
    void waveBubble();
    void gameLevelClear();
    void gameOverNow();
    std::shared_ptr<SceneCallbackNode> bubbleNode(int tag, platform::Point at);
    std::shared_ptr<SceneCallbackNode> fieldBubbleAt(int row, int column, int color) const;
    static int cellOfTag(int tag, int& row, int& column);

    bool ready_ = false;
    Grid grid_{};
    Grid work_{};
    std::vector<std::shared_ptr<SceneCallbackNode>> field_, sameColor_, falling_, group_;
    bool isBroken_ = false;
    int moveClip_ = 0;
    float angle_ = 90;
    int nextColor_ = 0, readyColor_ = 0;
    std::shared_ptr<SceneCallbackNode> next_, ready_node_, shot_;
    float factorX_ = 17, factorY_ = 17;
    bool shootingAllowed_ = true;
    int seconds_ = 0, waiting_ = 0;
    int shakeCount_ = 0;
    float shakeWidth_ = 3;
    float fallSpeed_ = 0;
    bool gameOver_ = false;
    int bursts_ = 0;
};
