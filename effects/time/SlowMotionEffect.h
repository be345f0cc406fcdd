#pragma once

#include <atomic>

#include "effects/time/FrameAtlasEffect.h"

// Records sixteen frames, one a draw, then replays them forwards at a random pace of up to 0.1 s
// a frame and backwards at one frame a draw, bouncing at both ends, for 3 to 10 passes before it
// records again. A tap starts a new recording.
class SlowMotionEffect : public FrameAtlasEffect {
public:
    static constexpr float slowestFrame = 0.1f;

    void setup() override;
    void restart();
    void draw() override;
    std::string stateDescription() const override;
    void tapAtPoint(platform::Point /*point*/) override { restartRequested_ = true; }

    int shotCounter() const { return shotCounter_; }
    int currentFrame() const { return currentFrame_; }
    int direction() const { return dir_; }
    int passCount() const { return passCount_; }
    float frameLength() const { return frameLength_; }

private:
    // The frame to show in this draw; steps the replay for the next one.
    int nextFrameShown();

    // Taps on the main thread ask; the draw restarts.
    std::atomic<bool> restartRequested_{false};
    int shotCounter_ = 0;
    int currentFrame_ = 0;
    int dir_ = 1;
    int passCount_ = 0;
    float frameLength_ = 0;
};
