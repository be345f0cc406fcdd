#pragma once

#include <memory>

#include "effects/games/scenegraph/Character.h"

class PacMan;

// A chasing ghost: at intersections it takes the way (never back) that brings it nearest its
// target, or, frightened, farthest from it. Targets: the player's tile; its corner while it
// scatters; the house exit while inside the house; its spawn once eaten. Frightened it runs at
// half speed for 15 s and blinks 5 s more; eaten, at twice its speed back home.
class Ghost : public Character {
public:
    enum State { chasing = 0, frightened = 1, eaten = 2 };
    static constexpr float frightSeconds = 15, blinkSeconds = 5;
    static constexpr TileCoordinate houseExit{14, 11};

    Ghost(std::string name, int index, std::shared_ptr<TileMapInfo> map, float speed);

    static TileCoordinate corner(int index);
    platform::Point processIntersection(platform::Point position) override;
    // The direction the rules choose from `tile` towards `target`; none when no way is admissible.
    int chooseDirection(TileCoordinate tile, TileCoordinate target) const;
    TileCoordinate target();
    void setActiveState(int state);
    void update(float dt) override;
    void restart();
    void draw() override;

    int activeState() const { return state_; }
    bool almostFinished() const { return almostFinished_; }
    bool scattering() const { return scattering_; }
    void setScattering(bool scattering) { scattering_ = scattering; }
    float normalSpeed() const { return normalSpeed_; }
    void setPlayer(std::shared_ptr<PacMan> player) { player_ = player; }

private:
    int state_ = chasing;
    float normalSpeed_;
    bool almostFinished_ = false;
    bool scattering_ = true;
    std::weak_ptr<PacMan> player_;
};
