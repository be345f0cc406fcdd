#pragma once

#include <memory>
#include <string>

#include "effects/games/scenegraph/SceneGraphEffect.h"

class SceneCallbackNode;
class TerminatorLayer;
class ThermalEffect;

// A machine-vision heads-up display: the live picture through a red heat colour map under a
// scripted overlay of typed columns, sprites and a stored picture zooming in as the identified
// target. The script paces its typing by the display time, which runs with the effect's dt (a fifth
// of it in a grid cell, so thumbnails play five times slower).
//
// Drawn on the render queue under the GL lock and the scene's lock; it takes no touches.
class TerminatorEffect : public SceneGraphEffect {
public:
    // The design area, and the target picture's quad and aspect.
    static constexpr float designWidth = 480, designHeight = 320;
    static constexpr float pictureWidth = 200, pictureHeight = 137, pictureAspect = 0.685f;

    void createShader() override;
    void setup() override;
    void createLayer() override;
    void scaleScene() override;
    void draw() override;
    bool neverUseCamera() override { return true; }
    bool zoomable() override { return true; }
    std::string stateDescription() const override;

    void pickNewImage();
    // The target picture's callback: a stored picture through the heat map, nothing without one.
    void drawImageNode(SceneCallbackNode& node);

    double displayTime() const { return displayTime_; }
    int image() const { return image_; }
    int picturesDrawn() const { return picturesDrawn_; }
    const std::shared_ptr<TerminatorLayer>& layer() const { return layer_; }
    int layersMade() const { return layersMade_; }

private:
    std::shared_ptr<ThermalEffect> thermal_;
    std::shared_ptr<TerminatorLayer> layer_;
    int image_ = 0;
    double displayTime_ = 0;
    int picturesDrawn_ = 0;
    int layersMade_ = 0;
};
