#pragma once

#include <atomic>

#include "effects/time/FrameAtlasEffect.h"

// A looping time-lapse of the last sixteen frames: a frame taken five times a second of effect
// time (or at each tap, which stops the automatic frames), played in cell order at 32 frames a
// second. A tapped frame shows at once, 1.5 times brighter for one draw.
class TimeLapseEffect : public FrameAtlasEffect {
public:
    static constexpr float shotSeconds = 0.2f;
    static constexpr float playbackSeconds = 0.03125f;
    static constexpr float tappedBrightness = 1.5f;

    void setup() override;
    void returnToMenu() override { autoAdvance_ = true; }
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    std::string stateDescription() const override;

    int shotCounter() const { return shotCounter_; }
    int displayCounter() const { return displayCounter_; }
    bool autoAdvance() const { return autoAdvance_; }

private:
    // The frame to show in this draw; steps the playback for the next one.
    int nextFrameShown();

    float lastShot_ = 0;
    std::atomic<bool> autoAdvance_{true};
    std::atomic<bool> takeShot_{false};
    int shotCounter_ = 0;
    int displayCounter_ = 0;
};
