#pragma once

#include <array>
#include <memory>

#include "platform/scenegraph/SceneLayer.h"

class Ghost;
class PacMan;
class TileMapInfo;

// The maze game: the map behind everything, the player and the four ghosts (Inky, Pinky, Blinky,
// Clyde, drawn in that order over the player), catching and eating each update, blinking pills,
// 2 s pauses after a catch (the actors restart, the eaten dots stay) and after the last dot (a
// new layer with a full map).
//
// Run on the render queue (its scheduler) and by touches, both under the effect's lock.
class PacManLayer : public platform::SceneLayer {
public:
    static constexpr float playerSpeed = 80, ghostSpeed = 64;

    // Without the map (or with one that lacks a layer, the group or a spawn) the layer stays
    // empty; the message names the file and the reason.
    PacManLayer();
    ~PacManLayer() override;
    bool isReady() const { return map_ != nullptr; }

    void update(float dt) override;
    void touchesBegan(const std::vector<platform::SceneTouch>& touches) override;
    void touchesMoved(const std::vector<platform::SceneTouch>& touches) override;
    void touchesEnded(const std::vector<platform::SceneTouch>& touches) override;

    void playerLost();
    void playerWins();

    const std::shared_ptr<TileMapInfo>& map() const { return map_; }
    const std::shared_ptr<PacMan>& player() const { return player_; }
    const std::array<std::shared_ptr<Ghost>, 4>& ghosts() const { return ghosts_; }
    bool gameOver() const { return gameOver_; }
    int catches() const { return catches_; }

private:
    void restart();

    std::shared_ptr<TileMapInfo> map_;
    std::shared_ptr<PacMan> player_;
    std::array<std::shared_ptr<Ghost>, 4> ghosts_;
    bool gameOver_ = false;
    int catches_ = 0;
};
