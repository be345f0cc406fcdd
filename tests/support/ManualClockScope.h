#pragma once

#include <memory>

#include "platform/runloop/Clock.h"

// Makes a ManualClock the current clock for the scope's lifetime and puts the previous clock back.
// Starts well above zero so code that treats time 0 as "never" is not fooled.
class ManualClockScope {
public:
    explicit ManualClockScope(double start = 1000.0);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    platform::ManualClock& clock() { return *clock_; }
    double now() const { return clock_->now(); }
    void advance(double seconds) { clock_->advance(seconds); }
    void set(double seconds) { clock_->set(seconds); }

private:
    std::shared_ptr<platform::ManualClock> clock_;
    std::shared_ptr<platform::Clock> previous_;
};
