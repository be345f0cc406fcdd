#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SceneNode;

// The clock of one director: each tick (update) runs the director's own per-tick work (its
// actions), then every node's per-frame update, then the timers that are due.
//
// A timer does nothing at the first tick after it was scheduled; from then on it sums the ticks'
// dt and, once the sum reaches its interval, fires once with the sum and starts again from 0, so
// it fires at most once per tick. Scheduling a timer that is already scheduled only changes its
// interval. A one-shot timer fires once in the same way and is then gone.
//
// Callbacks may schedule and unschedule anything, themselves included, and remove or release
// their node: what they cancel does not run later in the same tick, what they add starts at the
// next tick, and the node is kept alive until its callback returns. Entries of a node that is
// destroyed are dropped by the node itself. A paused target's entries keep their state and do
// not run.
class SceneScheduler {
public:
    using Timer = std::function<void(float elapsed)>;

    SceneScheduler();
    ~SceneScheduler();
    SceneScheduler(const SceneScheduler&) = delete;
    SceneScheduler& operator=(const SceneScheduler&) = delete;

    void setSystemUpdate(std::function<void(float dt)> update) { systemUpdate_ = std::move(update); }

    void scheduleUpdate(SceneNode& target, bool paused);
    void unscheduleUpdate(const SceneNode& target);
    void schedule(SceneNode& target, const std::string& name, float interval, Timer timer, bool paused);
    void scheduleOnce(SceneNode& target, const std::string& name, float delay, Timer timer, bool paused);
    void unschedule(const SceneNode& target, const std::string& name);
    // Timers and update of one target.
    void unscheduleAll(const SceneNode& target);
    bool isScheduled(const SceneNode& target, const std::string& name) const;
    bool hasUpdate(const SceneNode& target) const;
    void pauseTarget(const SceneNode& target);
    void resumeTarget(const SceneNode& target);

    // One tick of dt seconds.
    void update(float dt);

    // Live timers, for tests.
    std::size_t timerCount() const;

private:
    struct Entry;
    std::shared_ptr<Entry> findTimer(const SceneNode& target, const std::string& name) const;
    void add(SceneNode& target, const std::string& name, float interval, Timer timer, bool paused, bool once);
    void sweep();

    std::function<void(float)> systemUpdate_;
    std::vector<std::shared_ptr<Entry>> updates_;
    std::vector<std::shared_ptr<Entry>> timers_;
    int updating_ = 0;
};

} // namespace platform
