/*
 * Wraps a platform timer that calls `exceeded_` once when it runs out; `reset()` starts or
 * postpones it.
 */
#include "library/album/BarsIdleTimer.h"

#include "platform/runloop/Clock.h"
#include "platform/runloop/Timer.h"

BarsIdleTimer::BarsIdleTimer(std::function<void()> exceeded) : exceeded_(std::move(exceeded)) {}

BarsIdleTimer::~BarsIdleTimer() { stop(); }

void BarsIdleTimer::reset() {
    if (!isRunning()) {
        schedule();
        return;
    }
    // With 6.5 s left the timer stays; with 5.9 s left a new 7 s one replaces it.
    if (timer_->fireDate() - platform::Clock::current().now() < rescheduleBelow) schedule();
}

void BarsIdleTimer::schedule() {
    if (timer_) timer_->invalidate();
    // Invalidated in stop() and on destruction, so the action never outlives this object.
    timer_ = platform::Timer::scheduled(idleSeconds, false, [this] {
        // Cleared first, so the callback sees `isRunning()` false and a `reset()` there starts
        // anew.
        timer_.reset();
        if (exceeded_) exceeded_();
    });
}

void BarsIdleTimer::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

bool BarsIdleTimer::isRunning() const { return timer_ && timer_->isValid(); }

double BarsIdleTimer::fireDate() const { return isRunning() ? timer_->fireDate() : 0; }
