#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "effects/color/ColorMatrix.h"
#include "effects/games/scenegraph/BobbleDraw.h"
#include "effects/games/scenegraph/SceneGraphEffect.h"

class BobbleLayer;
class SceneCallbackNode;

// The bubble shooter. Colour n shows the user's picture n - 1 tinted by its colour matrix (untinted
// once there are nine distinct pictures). Bubbles draw nothing during the scene visit: each records
// its matrix, and after the visit the bubbles are drawn colour by colour with one 21-vertex fan, so
// a colour's picture is chosen once a frame however many bubbles show it.
//
// Drawn on the render queue under the GL lock; touches arrive on the main thread and reach the
// layer under the effect's lock.
class BobbleEffect : public SceneGraphEffect {
public:
    static constexpr int fanPoints = 21;
    static constexpr float bubbleRadius = 18.5f;

    void setup() override;
    void createShader() override;
    void createLayer() override;
    void scaleScene() override;
    void draw() override;
    bool drawBehindToolbar() override { return false; }
    bool wantMultiTouch() override { return true; }
    std::string directions() override;
    platform::SceneLayer* touchLayer() override;
    std::string stateDescription() const override;

    // A bubble node's callback: records the node and the matrix it is visited with.
    void drawBubble(SceneCallbackNode& node);
    void drawBubbles();

    // The tint of colour 1 to 8, alpha 1.
    static ColorMatrix bubbleColorMatrix(int color);
    const std::shared_ptr<BobbleLayer>& layer() const { return layer_; }
    // Fan draws and picture choices of the last frame.
    int bubblesDrawn() const { return bubblesDrawn_; }
    int picturesChosen() const { return picturesChosen_; }

private:
    std::shared_ptr<BobbleLayer> layer_;
    std::array<float, 2 * fanPoints> unitPoints_{};
    std::array<float, 2 * fanPoints> fanVertices_{};
    std::vector<BobbleDraw> draws_;
    int bubblesDrawn_ = 0;
    int picturesChosen_ = 0;
};
