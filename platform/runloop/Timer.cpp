#include "platform/runloop/Timer.h"

#include <algorithm>
#include <cmath>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"

namespace platform {

namespace {
// A repeating timer with no interval would fire on every turn and starve the loop.
constexpr double minimumInterval = 0.0001;
// Sums of clock steps carry rounding; a timer due within this is due.
constexpr double dueTolerance = 1e-7;
} // namespace

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void()> action) {
    return scheduled(interval, repeats, std::move(action), RunLoop::main());
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void()> action,
                                        RunLoop& loop) {
    const double start = Clock::current().now();
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(action), start + std::max(interval, 0.0));
    loop.addTimer(timer);
    return timer;
}

Timer::Timer(double interval, bool repeats, std::function<void()> action, double fireDate)
    : interval_(repeats ? std::max(interval, minimumInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      action_(action ? std::make_shared<std::function<void()>>(std::move(action)) : nullptr),
      fireDate_(fireDate) {}

void Timer::invalidate() {
    std::shared_ptr<std::function<void()>> released;
    {
        std::lock_guard lock(mutex_);
        released = std::move(action_);
        action_.reset();
    }
    // `released` dies here, outside the lock, in case the action's captures own this timer.
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return action_ != nullptr;
}

double Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

bool Timer::fireIfDue(double now) {
    std::shared_ptr<std::function<void()>> action;
    {
        std::lock_guard lock(mutex_);
        if (!action_ || now + dueTolerance < fireDate_) return false;
        action = action_;
        if (repeats_) {
            const double missed = std::floor((now + dueTolerance - fireDate_) / interval_);
            fireDate_ += (missed + 1.0) * interval_;
        } else {
            action_.reset();
        }
    }
    (*action)();
    return true;
}

} // namespace platform
