#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/effect/StandardEffect.h"

namespace platform {
class Scene;
class SceneDirector;
class SceneLayer;
} // namespace platform

// An effect that hosts one scene of the 2D scene-graph framework with a director of its own. Each
// draw makes its director the shared one, advances the director's scheduler by the effect's dt
// and visits the scene straight into the framebuffer and viewport the pipeline has bound. The
// scene's own transform maps the game's design units (origin lower left, y up) into clip space;
// the framework's projection stays the identity.
//
// Drawing runs on the render queue under the GL lock and holds the effect's recursive lock, which
// also guards the scene against touches: the touch hooks hand touches to a layer under the same
// lock (sendTouch), so a layer never changes in the middle of a draw.
class SceneGraphEffect : public StandardEffect {
public:
    enum class TouchPhase { Began, Moved, Ended };

    // The height the toolbar margin keeps clear below a full-screen scene, in points.
    static constexpr double toolbarMargin = 40;

    SceneGraphEffect();
    ~SceneGraphEffect() override;

    void setup() override;
    // Hook for a finer framework content scale; the framework's stays 1.
    virtual void enableRetina() {}
    void createScene();
    // Hook: a game removes its previous layer (with clean-up) and adds a new one to sceneNode().
    virtual void createLayer() {}
    // Hook: a game places its design size with scaleSceneForSize.
    virtual void scaleScene() {}
    // Maps a design area of width × height into the effect's area, leaving the toolbar margin
    // free when asked and drawn full screen, mirrored when the source draws upside down.
    void scaleSceneForSize(double width, double height, bool avoidToolbar);
    // A size in design units as pixels of the full view.
    platform::Size scaleSizeToPixels(platform::Size size) const;
    // The game layer is rebuilt at the start of the next draw.
    void restartLayer() { restartFlag_ = true; }
    bool restartPending() const { return restartFlag_; }
    void draw() override;
    bool needInterFrames() override { return true; }

    // The effect whose draw ran last; nullptr before any draw (and once it has gone).
    static SceneGraphEffect* currentEffect();

    // A point in effect units (as touches arrive) in the scene's root space, the space a node's
    // convertToNodeSpace takes: the same extents and flip as the last placement.
    platform::Point scenePointForEffectPoint(platform::Point effectPoint) const;
    // Hands one touch, as a one-touch set, to the layer's handler for `phase`, under the effect's
    // lock; nothing while the layer's touches are off.
    void sendTouch(platform::SceneLayer& layer, TouchPhase phase, platform::Point effectPoint);

    // Raw touches for games that take them: a touch-down first hides the scene's flash-and-camera
    // bar, then each touch goes, as a one-touch set, to touchLayer()'s handlers under the lock (a
    // lift at the last place the finger was). Nothing without a touch layer.
    void touch(const platform::Touch& touch, platform::Point point) override;
    void touchMoved(const platform::Touch& touch, platform::Point point) override;
    void touchDone(const platform::Touch& touch) override;
    // Hook: the layer raw touches go to; none by default.
    virtual platform::SceneLayer* touchLayer() { return nullptr; }

    // The factor k that labels are rasterised finer by: 1, or when drawn full screen the screen's
    // scale on a phone and twice it on a tablet.
    float labelRasterScale();

    const std::shared_ptr<platform::Scene>& sceneNode() const { return scene_; }
    const std::shared_ptr<platform::SceneDirector>& director() const { return director_; }
    std::recursive_mutex& lock() { return lock_; }

private:
    // Declared first so it goes last: the scene's nodes leave its scheduler as they go.
    std::shared_ptr<platform::SceneDirector> director_;
    std::shared_ptr<platform::Scene> scene_;
    std::atomic<bool> restartFlag_{false};
    platform::Point lastTouch_;
    std::recursive_mutex lock_;
};
