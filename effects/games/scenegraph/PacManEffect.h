#pragma once

#include <memory>
#include <string>

#include "effects/color/ColorMatrix.h"
#include "effects/games/scenegraph/SceneGraphEffect.h"

class Ghost;
class PacMan;
class PacManLayer;

// The maze game. The ghosts show the user's pictures (picture index + 1) as 32 x 32 squares, each
// tinted its own way unless there are five distinct pictures, blue while frightened (blinking in
// its last seconds) and dim once eaten; the player is the live picture as two jaws that open and
// close three times a second. The actors draw through the effect's program in the middle of the
// scene visit.
//
// Drawn on the render queue under the GL lock; touches arrive on the main thread and reach the
// layer under the effect's lock.
class PacManEffect : public SceneGraphEffect {
public:
    static constexpr float designWidth = 448, designHeight = 496;

    void createShader() override;
    void createLayer() override;
    void scaleScene() override;
    bool drawBehindToolbar() override { return false; }
    bool wantMultiTouch() override { return true; }
    std::string directions() override;
    platform::SceneLayer* touchLayer() override;
    std::string stateDescription() const override;

    void drawGhost(Ghost& ghost);
    void drawPlayer(PacMan& player);

    // Matrices 0 to 6: plain, frightened, Inky, Pinky, Blinky, Clyde, eaten.
    static ColorMatrix actorColorMatrix(int index);
    // The matrix a ghost is drawn with at effect time t.
    int ghostMatrixIndex(const Ghost& ghost, float time);
    const std::shared_ptr<PacManLayer>& layer() const { return layer_; }
    int actorsDrawn() const { return actorsDrawn_; }

private:
    // The program with the scene's matrix loaded; false when there is none.
    bool prepareActorDraw();

    std::shared_ptr<PacManLayer> layer_;
    int actorsDrawn_ = 0;
};
