#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Absolute time in seconds. Everything that measures time (timers, display links, delayed queue work,
// drag velocities) reads the process-wide current clock, so tests can swap in a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    // True when the clock moves by itself, so a waiter may sleep until a deadline; a clock driven by
    // hand only moves when told and wakes waiters through the change listeners instead.
    virtual bool advancesOnItsOwn() const { return true; }

    // The reference stays valid for the rest of the run: every clock once made current is kept.
    static Clock& current();
    static std::shared_ptr<Clock> currentShared();
    // nullptr puts the system clock back.
    static void setCurrent(std::shared_ptr<Clock> clock);

    // Called (on the changing thread) whenever a hand-driven clock moves or the current clock is
    // replaced; waiters use it to re-check their deadlines. Listeners must be quick and must not
    // add or remove listeners.
    using ListenerId = std::uint64_t;
    static ListenerId addChangeListener(std::function<void()> listener);
    static void removeChangeListener(ListenerId id);
    static void notifyChanged();
};

// Monotonic seconds since an arbitrary start.
class SystemClock final : public Clock {
public:
    double now() const override;
};

// Time that moves only when told; safe to read from any thread while another advances it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0);
    double now() const override;
    bool advancesOnItsOwn() const override { return false; }
    void advance(double seconds);
    void set(double seconds);

private:
    std::atomic<double> seconds_;
};

} // namespace platform
