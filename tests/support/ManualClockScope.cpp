/*
 * Remembers the clock in use before installing the manual one, so nested scopes must end in
 * reverse order.
 */
#include "tests/support/ManualClockScope.h"

ManualClockScope::ManualClockScope(double start)
    : clock_(std::make_shared<platform::ManualClock>(start)), previous_(platform::Clock::currentShared()) {
    platform::Clock::setCurrent(clock_);
}

ManualClockScope::~ManualClockScope() { platform::Clock::setCurrent(previous_); }
