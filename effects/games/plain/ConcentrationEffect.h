#pragma once

#include <array>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/StandardEffect.h"

// The pairs game: twenty cards face down on a 4 x 5 board over the whole area. The player turns
// two at a time; a matching pair turns edge on and leaves, uncovering the live picture in its
// place. Backs show the live picture in grey, faces picture n through tint n, one per pair. Until
// the first tap (and again after leaving the effect) the game plays itself.
//
// The game is a timed state machine on the effect time t, advanced in draw (render queue);
// tapAtPoint comes from the main thread. The effect scene calls it under the GL lock, under which
// every pass draws, so the two never overlap.
class ConcentrationEffect : public StandardEffect {
public:
    static constexpr int columns = 4;
    static constexpr int rows = 5;
    static constexpr int cellCount = columns * rows;
    static constexpr int pairCount = cellCount / 2;
    // Matrix index of the card backs in cardColorMatrices.
    static constexpr int backMatrix = 10;
    // Radians a second.
    static constexpr float turnSpeed = 8;

    enum State {
        waitingForFirst = 0,
        turningFirst = 1,
        waitingForSecond = 2,
        turningSecond = 3,
        showingBoth = 4,
        turningBack = 5,
        leaving = 6,
        boardEmpty = 7,
        dealing = 8,
    };

    // Faces 0 to 9 (picture n through matrix n) and the grey backs (10).
    static const std::array<ColorMatrix, 11>& cardColorMatrices();
    // The cell under a point in effect units of an area of half extents maxX, maxY; -1 off the board.
    static int cellAtPoint(platform::Point point, float maxX, float maxY);

    void createShader() override;
    void startGame();
    void placeCard();
    void loadMvpMatrix() override;
    void returnToMenu() override { autoplaying_ = true; }
    // One move of the automatic player.
    void autoplay();
    bool drawBehindToolbar() override { return false; }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void checkIfGameOver();
    std::string stateDescription() const override;

    int state() const { return state_; }
    int choice1() const { return choice1_; }
    int choice2() const { return choice2_; }
    int choiceTurning() const { return choiceTurning_; }
    bool autoplaying() const { return autoplaying_; }
    // The picture number of the card in a cell, -1 for none.
    int card(int cell) const { return grid_[std::size_t(cell)]; }

private:
    // The chosen card in states 0 and 2; an empty cell or the first card again is ignored.
    void choose(int cell);
    // The turn of a card (0 back up, pi face up), moving the state on where a turn completes.
    float turnOfCard(int cell);
    void drawUncoveredCell(int column, int row);
    void drawCard(int column, int row, float turn, int picture);

    int state_ = dealing;
    int choice1_ = -1;
    int choice2_ = -1;
    int choiceTurning_ = -1;
    float startTime_ = 0;
    std::array<int, cellCount> grid_{};
    bool autoplaying_ = true;
};
