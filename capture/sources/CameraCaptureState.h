#pragma once

#include <mutex>

// The camera's capture state, read and written only under its own lock:
//   0 stopped (also after a failed input), 1 starting, 2 running, 3 reconfiguring,
//   4 settling until the wait time, 5 stopping.
// Camera frames are used in states 1 (the first one moves to 2) and 2 only.
class CameraCaptureState {
public:
    enum Value { stopped = 0, starting = 1, running = 2, reconfiguring = 3, settling = 4, stopping = 5 };

    // How long frames stay dropped after a reconfiguration.
    static constexpr double settlingTime = 0.25;

    int value() const;
    void set(int state);

    // The frame gate: true when a delivered buffer may be used; the first one moves 1 to 2.
    bool admitFrame();
    // A camera switch goes ahead only from the running state, which it leaves for 3.
    bool beginSwitchFromRunning();
    // Reconfigured: 4 until now + settlingTime.
    void beginSettling(double now);
    // A display-link tick: 4 becomes 2 once `now` is past the wait time.
    void settle(double now);
    double waitTime() const;

private:
    mutable std::mutex mutex_;
    int state_ = stopped;
    double waitTime_ = 0;
};
