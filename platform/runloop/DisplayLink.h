#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class RunLoop;

// Run loop side of a display link; the loop keeps it while the link is valid.
class DisplayLinkState {
public:
    DisplayLinkState(std::function<void()> callback, double start);

    void setPaused(bool paused, double now);
    bool isPaused() const;
    void invalidate();
    bool isValid() const;

    // Clock pacing: fires once when at least one whole refresh interval has passed since the last
    // refresh it saw; refreshes missed in between are dropped. Answers whether it fired.
    bool refreshIfDue(double now);
    // External pacing (vsync): fires once unless paused.
    bool refreshNow(double now);
    // Absolute clock time of the next paced refresh (+infinity when paused or invalid).
    double nextRefreshTime() const;

private:
    bool fireLocked(std::unique_lock<std::mutex>& lock);
    long long refreshIndexAt(double now) const;

    mutable std::mutex mutex_;
    std::shared_ptr<std::function<void()>> callback_;
    const double start_;
    long long lastIndex_ = 0;
    bool paused_ = false;
};

// Calls back on a run loop (the main one unless told) once per screen refresh. Without a window the
// refresh comes from the clock at 60 Hz; a window that swaps on vsync drives it through refresh().
class DisplayLink {
public:
    static constexpr double refreshInterval = 1.0 / 60.0;

    explicit DisplayLink(std::function<void()> callback);
    DisplayLink(std::function<void()> callback, RunLoop& loop);
    ~DisplayLink();  // invalidates
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // A paused link skips refreshes; on resume it waits for the next whole refresh interval.
    void setPaused(bool paused);
    bool isPaused() const;
    // Stops for good and releases the callback; safe from inside the callback.
    void invalidate();
    bool isValid() const;

    // The window's vsync: switches the main loop to external pacing and marks one refresh, delivered
    // to every running link at the loop's next turn.
    static void refresh();

private:
    std::shared_ptr<DisplayLinkState> state_;
};

} // namespace platform
