#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class RunLoop;

// A one-shot or repeating timer fired by a run loop (the main one unless told otherwise), measured on
// the current Clock. A repeating timer that missed several of its times fires once and keeps its phase.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void()> action);
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, std::function<void()> action,
                                            RunLoop& loop);

    Timer(double interval, bool repeats, std::function<void()> action, double fireDate);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good and releases its action; safe from any thread and from inside the action.
    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireDate() const;

    // Run loop side: runs the action when due at `now`; answers whether it ran.
    bool fireIfDue(double now);

private:
    const double interval_;
    const bool repeats_;
    mutable std::mutex mutex_;
    std::shared_ptr<std::function<void()>> action_;
    double fireDate_;
};

} // namespace platform
