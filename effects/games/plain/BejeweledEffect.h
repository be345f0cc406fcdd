#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/StandardEffect.h"

class RaisedBoxBatch;

// One block of the match-three board. The objects stay in their cells; colours and rectangles
// change as jewels fall and refill.
class Jewel {
public:
    // Where the jewel rests and where it is drawn now (model units, y down the screen).
    platform::Rect fixedRect;
    platform::Rect rect;
    float dy = 0;
    int color = 0;
    bool shrinking = false;
    bool falling = false;
    bool swapping = false;

    bool matchColor(int c) const { return color == c && !shrinking && !falling; }
    bool leavesSideOpen() const { return falling || shrinking || swapping; }
};

// The match-three game: 6 columns by 9 rows of picture blocks in six colours, colour k showing
// picture k (tinted while fewer than six different pictures exist). Swapping two neighbours that
// line up three or more of a colour makes the line shrink away; the column above falls into the
// gap and a new jewel falls in from above. A swap that lines up nothing goes back. Until the first
// tap, and again once the effect is left, the game plays itself, and deals anew after 2 s without
// a move.
//
// Touches come from the main thread and draw runs on the render queue, both under the GL lock;
// both also hold the game's own lock.
class BejeweledEffect : public StandardEffect {
public:
    static constexpr int columns = 6;
    static constexpr int rows = 9;
    static constexpr int colorCount = 6;
    static constexpr float stuckSeconds = 2;
    using Board = std::array<int, columns * rows>; // colour of column + 6 x row, row 0 at the top

    BejeweledEffect();
    ~BejeweledEffect() override;

    // The resting rectangle of a cell.
    static platform::Rect cellRect(int column, int row);
    // The tint table: 0 to 5 the colours, 6 unused, 7 the selected jewel's flash.
    static ColorMatrix tint(int entry);
    // The flash towards white of a tint at time t (once a second).
    static ColorMatrix highlight(const ColorMatrix& base, float t);

    bool drawBehindToolbar() override { return false; }
    void setup() override;
    void resetJewels();
    void loadMvpMatrix() override;
    void createShader() override;
    bool checkLineX(int x, int y);
    void draw() override;
    void removeJewelX(int x, int y);
    void shrinkJewelX(int x, int y);
    void swapJewelX(int x, int y);
    bool tryMoveWithColor(int c, int x1, int y1, int x2, int y2);
    void makeMove();
    void returnToMenu() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    bool useCameraForPictureCount(int storedCount) override { return storedCount < 7; }
    std::string stateDescription() const override;

    // A board with every jewel resting in its place.
    void setBoard(const Board& colors);
    Board board() const;
    const Jewel& jewel(int x, int y) const { return *grid_[std::size_t(x)][std::size_t(y)]; }
    bool settled() const;
    bool autoPlay() const { return autoPlay_; }
    const Jewel* selected() const { return selected_; }
    bool swapRunning() const { return swapJewel_ != nullptr; }
    float stumpCounter() const { return stumpCounter_; }
    // Swaps the automatic player started, and those that went back for lining up nothing.
    int automaticMoves() const { return automaticMoves_; }
    int swapsBack() const { return swapsBack_; }
    // The most vertices one batch drew in the last frame.
    int largestBatch() const { return largestBatch_; }

private:
    // The board's part of a frame: the automatic move, the swap, falls and shrinking.
    void step();
    void updateSwap(float dt);
    void updateJewels(float dt);
    void drawJewels();
    void addJewel(RaisedBoxBatch& batch, int x, int y);
    void startSwap(int x, int y);
    Jewel* at(int x, int y) const;
    bool movable(int x, int y) const;

    std::array<std::array<std::unique_ptr<Jewel>, rows>, columns> grid_;
    Jewel* selected_ = nullptr;
    int selectedX_ = 0, selectedY_ = 0;
    Jewel* swapJewel_ = nullptr;
    int swapJewelX_ = 0, swapJewelY_ = 0;
    float swapPos_ = 0;
    bool swapBack_ = false;
    bool autoPlay_ = true;
    bool okToMove_ = false;
    float stumpCounter_ = 0;
    int largestBatch_ = 0;
    int automaticMoves_ = 0;
    int swapsBack_ = 0;
    mutable std::recursive_mutex lock_;
};
