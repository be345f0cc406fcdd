#pragma once

#include <atomic>
#include <memory>

#include "engine/effect/StandardEffect.h"

class RenderTexture;

// A film strip running down the view: three frames, one taken every 0.4 s of effect time into a
// store three frames wide (shrunk until it fits the driver's texture limit), drawn one above the
// other through an embedded colour effect (the plain picture until one is chosen).
class FilmEffect : public StandardEffect {
public:
    static constexpr int frames = 3;
    static constexpr float advanceSeconds = 0.4f;
    static constexpr float runSpeed = 3;

    void setup() override;
    void returnToMenu() override { autoAdvance_ = true; }
    bool needsMotion() override { return true; }
    bool supportsHighResolution(bool /*high*/) override { return false; }
    void draw() override;
    bool canSelectEmbeddedEffects() override { return true; }
    void setEmbeddedEffect(const std::shared_ptr<Effect>& effect) override;
    void tapAtPoint(platform::Point point) override;
    void flushCache() override;

    int currentShot() const { return currentShot_; }
    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }

protected:
    // The largest texture side the store may have; the driver's by default.
    virtual int textureSideLimit();

private:
    void advance();
    void drawStrip();

    std::shared_ptr<RenderTexture> shotTexture_;
    std::shared_ptr<StandardEffect> embeddedEffect_;  // render queue; set on the main thread under the GL lock
    std::atomic<int> currentShot_{0};
    std::atomic<bool> autoAdvance_{true};
    bool wroteFiller_ = false;
    float lastShot_ = 0;
};
