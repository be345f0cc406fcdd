#pragma once

#include <atomic>
#include <optional>

// The GL view's frame-time bookkeeping. Every accepted pass advances the scene by the time since the
// previous one (at most half a second) and carries the difference between that step and the
// shortest allowed time between recording passes, never letting the carried error fall below minus
// that minimum. While recording, a source skips a refresh whose time since the last pass plus the
// carried error is below the minimum, so passes average at most one per minimum: a slow pass lets
// the next come sooner, and a long quiet spell cannot buy a burst.
//
// Passes (the render queue) write it; sources ask shouldSkip on the main thread too.
class RecordingPacing {
public:
    static constexpr float defaultMinFrameDuration = 0.025f;
    // On the oldest device class.
    static constexpr float slowDeviceMinFrameDuration = 0.1f;
    static constexpr double maxTimeStep = 0.5;

    float minFrameDurationWhenRecording() const { return minFrameDuration_; }
    void setMinFrameDurationWhenRecording(float seconds) { minFrameDuration_ = seconds; }
    float accumFrameDurationError() const { return accumError_; }
    void setAccumFrameDurationError(float seconds) { accumError_ = seconds; }
    // Start of the previous accepted pass; 0 before the first.
    double lastTime() const { return lastTime_; }

    bool shouldSkipFrame(double now) const;
    // Records a pass accepted at `now`; answers the scene's time step, none on the first pass.
    std::optional<float> passAccepted(double now);

private:
    std::atomic<float> minFrameDuration_{defaultMinFrameDuration};
    std::atomic<float> accumError_{0};
    std::atomic<double> lastTime_{0};
};
