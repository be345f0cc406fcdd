#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/effect/DirectionsEffect.h"

class RenderTexture;

// A strobe between the live picture and a frozen frame, each shown for `duration` seconds (a
// pinch sets it between 0.04 and 0.25). A new frame is frozen every 3 seconds of effect time, or
// at each tap, which stops the automatic freezing; the waiting picture is never frozen.
class WangChungEffect : public DirectionsEffect {
public:
    static constexpr float initialDuration = 0.08f;
    static constexpr float shortestPhase = 0.04f;
    static constexpr float longestPhase = 0.25f;
    static constexpr float freezeSeconds = 3;

    void setup() override;
    void returnToMenu() override { autoAdvance_ = true; }
    void draw() override;
    bool needsMotion() override { return true; }
    bool supportsHighResolution(bool /*high*/) override { return false; }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point /*point*/) override {}
    // Spreading the fingers lengthens the phases; a non-finite pinch changes nothing.
    void rotateBy(float rotation, float zoom) override;
    std::string directions() override;
    void dismissDirections() override;
    void flushCache() override;
    std::string stateDescription() const override;
    // The effect draws the chosen second effect over both phases itself.
    std::int32_t flags() const override { return DirectionsEffect::flags() | flagDrawsSecondEffect; }

    float duration() const { return duration_; }
    bool onShot() const { return onShot_; }
    bool autoAdvance() const { return autoAdvance_; }
    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }

private:
    void stepPhases();
    void freezeLiveFrame();

    std::shared_ptr<RenderTexture> shotTexture_;
    bool onShot_ = false;
    std::atomic<float> duration_{initialDuration};
    float lastShot_ = 0;
    std::atomic<bool> autoAdvance_{true};
    std::atomic<bool> takeShot_{false};
};
