#pragma once

// The levels of a blitter turn or mirror: each level moves for its duration less a 0.6 rest,
// then the grid doubles and the next level is shorter ((dur − 0.6) / 1.5 + 0.6), until the
// effect starts over at one cell.
class BlitSchedule {
public:
    static constexpr float firstDuration = 2.6f;
    static constexpr float rest = 0.6f;

    // Steps the timer; true when a level ended and the grid doubled (the caller may restart).
    bool advance(float dt);
    void restart();

    // How far the current level's quadrants have moved: 0 … 0.5, and 0.5 through the rest.
    float moveMin() const;
    float moveMax() const { return moveMin() + 0.5f; }

    int grid() const { return grid_; }
    float duration() const { return dur_; }
    float buildTimer() const { return buildTimer_; }

private:
    float buildTimer_ = 0;
    float dur_ = firstDuration;
    int grid_ = 1;
};
