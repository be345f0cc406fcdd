#pragma once

#include <functional>
#include <memory>

namespace platform {
class Timer;
}

// The one-shot timer after which the pager's bars fade out. A stream of touches keeps pushing it
// back, but only once less than `rescheduleBelow` seconds are left, so that not every event
// replaces the timer. Main thread; measured on the platform Clock.
class BarsIdleTimer {
public:
    static constexpr double idleSeconds = 7;
    static constexpr double rescheduleBelow = 6;

    explicit BarsIdleTimer(std::function<void()> exceeded);
    ~BarsIdleTimer();
    BarsIdleTimer(const BarsIdleTimer&) = delete;
    BarsIdleTimer& operator=(const BarsIdleTimer&) = delete;

    // Starts the timer, or pushes a running one to `idleSeconds` from now when it is due soon.
    void reset();
    void stop();
    bool isRunning() const;
    // When it fires (absolute Clock seconds); 0 while not running.
    double fireDate() const;

private:
    void schedule();

    std::function<void()> exceeded_;
    std::shared_ptr<platform::Timer> timer_;
};
