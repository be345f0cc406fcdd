#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class RenderTexture;

// Freezes the parts of the picture the user paints over (positive), or freezes the whole picture
// and lets the painted parts move (not positive). The frozen layer holds premultiplied colour,
// its alpha how frozen a place is. The group shows a hidden painting instance; its strip offers a
// restart control and a polarity toggle, which always previews the other mode. A menu cell shows
// a disc in the middle, renewed every second of effect time.
//
// Touches arrive on the main thread and leave one disc for the next draw.
class FlixelEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr float menuDiscRadius = 0.4f;
    static constexpr float phoneDiscRadius = 0.3f;
    static constexpr float discRadius = 0.15f;

    explicit FlixelEffect(bool positive = true) : positive_(positive) {}

    // The restart control, the polarity toggle and the painting instance.
    static EffectList multiEffectList();
    static void multiEffectSetup(MultiEffect& group);
    static bool multiEffectSelected(Effect& child, MultiEffect& group);

    void createShader() override;
    void setup() override;
    void draw() override;
    bool needsMotion() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string directions() override;
    void flushCache() override;
    std::string stateDescription() const override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    bool positive() const { return positive_; }
    void togglePositive() { positive_ = !positive_; }
    void requestReset() { reset_ = true; }
    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }

private:
    // Paints one disc at `centre` into the frozen layer.
    void clearArea(platform::Point centre);
    void resetLayer();
    float discRadiusNow() const;

    std::shared_ptr<RenderTexture> shotTexture_;
    std::atomic<bool> reset_{false};
    std::atomic<bool> positive_{true};
    std::mutex touchLock_;  // clearArea_, touched_
    bool clearArea_ = false;
    platform::Point touched_;
    float timer_ = 0;
};
