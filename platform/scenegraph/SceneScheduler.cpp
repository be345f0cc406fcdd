/*
 * Keeps two lists of entries, per-frame updates and named timers, and runs them once per tick
 * after the system update. Cancelling marks an entry dead; sweep erases dead entries once no tick
 * is in progress. The tick walks copies of the lists and checks each entry's flags when its turn
 * comes, so callbacks may change the lists freely. Entries point at their nodes without owning
 * them, so a node's entries have to be cancelled before it is destroyed.
 */
#include "platform/scenegraph/SceneScheduler.h"

#include <algorithm>

#include "platform/scenegraph/SceneNode.h"

namespace platform {

// One scheduled item of either list. An update entry uses just target, paused and dead; the other
// fields serve timers.
struct SceneScheduler::Entry {
    SceneNode* target = nullptr;
    std::string name;
    float interval = 0;
    float elapsed = 0;
    bool waitingForFirstTick = true;
    bool once = false;
    bool paused = false;
    // Set on cancelling and never cleared. Lookups treat a dead entry as gone even while it still
    // sits in the list.
    bool dead = false;
    Timer timer;
};

SceneScheduler::SceneScheduler() = default;
SceneScheduler::~SceneScheduler() = default;

void SceneScheduler::scheduleUpdate(SceneNode& target, bool paused)
{
    // A second request changes nothing, not even the paused flag. Dead entries are passed over, so
    // an update cancelled and scheduled again within one tick gets a fresh entry.
    for (const auto& entry : updates_)
        if (!entry->dead && entry->target == &target)
            return;
    auto entry = std::make_shared<Entry>();
    entry->target = &target;
    entry->paused = paused;
    updates_.push_back(std::move(entry));
}

void SceneScheduler::unscheduleUpdate(const SceneNode& target)
{
    for (const auto& entry : updates_)
        if (entry->target == &target)
            entry->dead = true;
    sweep();
}

std::shared_ptr<SceneScheduler::Entry> SceneScheduler::findTimer(const SceneNode& target,
                                                                 const std::string& name) const
{
    for (const auto& entry : timers_)
        if (!entry->dead && entry->target == &target && entry->name == name)
            return entry;
    return nullptr;
}

void SceneScheduler::add(SceneNode& target, const std::string& name, float interval, Timer timer, bool paused,
                         bool once)
{
    if (auto existing = findTimer(target, name)) {
        // The new timer, paused and once are dropped, and the time already summed is kept. With
        // 0.4 s summed, changing the interval from 1 to 0.25 makes the timer fire at its next
        // unpaused tick.
        existing->interval = interval;
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->target = &target;
    entry->name = name;
    entry->interval = interval;
    entry->once = once;
    entry->paused = paused;
    entry->timer = std::move(timer);
    timers_.push_back(std::move(entry));
}

void SceneScheduler::schedule(SceneNode& target, const std::string& name, float interval, Timer timer, bool paused)
{
    add(target, name, interval, std::move(timer), paused, false);
}

void SceneScheduler::scheduleOnce(SceneNode& target, const std::string& name, float delay, Timer timer,
                                  bool paused)
{
    add(target, name, delay, std::move(timer), paused, true);
}

void SceneScheduler::unschedule(const SceneNode& target, const std::string& name)
{
    if (auto entry = findTimer(target, name))
        entry->dead = true;
    sweep();
}

void SceneScheduler::unscheduleAll(const SceneNode& target)
{
    for (const auto& entry : timers_)
        if (entry->target == &target)
            entry->dead = true;
    for (const auto& entry : updates_)
        if (entry->target == &target)
            entry->dead = true;
    sweep();
}

bool SceneScheduler::isScheduled(const SceneNode& target, const std::string& name) const
{
    return findTimer(target, name) != nullptr;
}

bool SceneScheduler::hasUpdate(const SceneNode& target) const
{
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const auto& entry) { return !entry->dead && entry->target == &target; });
}

void SceneScheduler::pauseTarget(const SceneNode& target)
{
    for (const auto* list : {&updates_, &timers_})
        for (const auto& entry : *list)
            if (entry->target == &target)
                entry->paused = true;
}

void SceneScheduler::resumeTarget(const SceneNode& target)
{
    for (const auto* list : {&updates_, &timers_})
        for (const auto& entry : *list)
            if (entry->target == &target)
                entry->paused = false;
}

std::size_t SceneScheduler::timerCount() const
{
    // Cancelled timers can remain in the list until the tick ends, so the list's size would count
    // too many.
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& entry) { return !entry->dead; }));
}

void SceneScheduler::sweep()
{
    // A counter rather than a flag, so that an update called from within a callback does not sweep
    // while the outer one is still running.
    if (updating_ > 0)
        return;
    const auto dead = [](const std::shared_ptr<Entry>& entry) { return entry->dead; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
}

void SceneScheduler::update(float dt)
{
    ++updating_;
    if (systemUpdate_)
        systemUpdate_(dt);
    // Snapshots: entries added by callbacks wait for the next tick.
    const std::vector<std::shared_ptr<Entry>> updates = updates_;
    for (const auto& entry : updates) {
        // Read at the entry's turn, not when the copy was made: an entry cancelled or paused by an
        // earlier callback is skipped in this same tick.
        if (entry->dead || entry->paused)
            continue;
        // Holds the node until the end of this iteration, in case update releases its last owner.
        // The lock is empty for a node no shared_ptr owns.
        const auto keepAlive = entry->target->weak_from_this().lock();
        entry->target->update(dt);
    }
    // Copied after the updates have run, so a timer they add is already in it and spends this tick
    // as its first, silent one.
    const std::vector<std::shared_ptr<Entry>> timers = timers_;
    for (const auto& entry : timers) {
        if (entry->dead || entry->paused)
            continue;
        if (entry->waitingForFirstTick) {
            entry->waitingForFirstTick = false;
            continue;
        }
        // With interval 0.6 and ticks of 0.25, the first tick is skipped, the sum then goes 0.25,
        // 0.5, 0.75, and the timer fires with 0.75. The excess 0.15 is not carried over, since the
        // sum restarts at 0.
        entry->elapsed += dt;
        if (entry->elapsed < entry->interval)
            continue;
        const float elapsed = entry->elapsed;
        entry->elapsed = 0;
        // Marked before the call, so the callback can schedule the same name again: findTimer
        // passes over the dead entry and a new one is added.
        if (entry->once)
            entry->dead = true;
        const auto keepAlive = entry->target->weak_from_this().lock();
        // The callback may drop its own entry; the copy keeps the function alive while it runs.
        const Timer timer = entry->timer;
        // Calling an empty std::function would throw, so a timer without a function just goes
        // through its cycle.
        if (timer)
            timer(elapsed);
    }
    --updating_;
    sweep();
}

} // namespace platform
