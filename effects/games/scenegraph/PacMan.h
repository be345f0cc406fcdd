#pragma once

#include "effects/games/scenegraph/Character.h"

// The player: steered toward the touch along the dominant axis, a choice taken only where the
// point 10 units ahead is open and outside the ghost house (else tried again each update while the
// touch is new). In a grid cell it tries a random way once a second.
class PacMan : public Character {
public:
    PacMan(std::shared_ptr<TileMapInfo> map, float speed);

    void touchBegan(platform::Point nodePoint);
    void touchMoved(platform::Point nodePoint);
    void touchEnded();
    // Sets direction and heading when the way toward `vector` is open; false when refused or when
    // the vector is shorter than 8 units on both axes.
    bool computeDirection(platform::Point vector);
    void update(float dt) override;
    void restart();
    void draw() override;

    platform::Point touchPoint() const { return touchPoint_; }
    bool isTouching() const { return isTouching_; }
    bool isNewTouch() const { return isNewTouch_; }

private:
    platform::Point touchPoint_;
    bool isTouching_ = false;
    bool isNewTouch_ = false;
};
