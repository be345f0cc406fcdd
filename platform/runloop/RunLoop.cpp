/*
 * Runs posted tasks, timers and display link refreshes in turn on one thread, while one mutex
 * guards the lists that other threads add to. Each turn takes or copies a list under the lock and
 * makes the callbacks without it, so they can post or add more work. New work, a stop request and
 * a clock change all raise a wake-up count, and a blocked run() goes on once the count differs
 * from the one it read before its turn.
 */
#include "platform/runloop/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/runloop/DisplayLink.h"

namespace platform {

namespace {
constexpr double never = std::numeric_limits<double>::infinity();
} // namespace

RunLoop& RunLoop::main() {
    // Never destroyed: tasks still queued at exit may hold objects whose destructors need the loop.
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

namespace {
// The main loop belongs to the thread that starts the process, which runs static initialisation.
[[maybe_unused]] const bool mainLoopCreatedAtStart = (RunLoop::main(), true);
} // namespace

RunLoop::RunLoop() : owner_(std::this_thread::get_id()) {
    // The clock calls listeners with its registry locked, and wake() then takes mutex_. Moving a
    // clock or adding a listener while holding mutex_ would take the two locks in the opposite
    // order and could deadlock.
    clockListener_ = Clock::addChangeListener([this] { wake(); });
}

RunLoop::~RunLoop() {
    // Removal waits for a notification in progress, so no listener reaches the loop after this.
    Clock::removeChangeListener(clockListener_);
    discardPending();
}

void RunLoop::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ++wakeCount_;
    wakeUp_.notify_all();
}

bool RunLoop::isOwnerThread() const { return std::this_thread::get_id() == owner_; }

std::size_t RunLoop::runOnce() {
    std::size_t ran = runTasks();
    // Read after the tasks, so time they spent counts; timers and links then judge the same
    // moment.
    const double now = Clock::current().now();
    ran += fireTimers(now);
    ran += refreshDisplayLinks(now);
    return ran;
}

std::size_t RunLoop::runTasks() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Tasks posted by this batch land in the emptied queue. Draining tasks_ in place would let
        // a task that reposts itself keep the timers from ever running.
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t RunLoop::fireTimers(double now) {
    std::vector<std::shared_ptr<Timer>> snapshot;
    {
        std::lock_guard lock(mutex_);
        snapshot = timers_;
    }
    // Timers with equal fire dates keep the order they were added in, which the stable partition
    // below preserves too.
    std::stable_sort(snapshot.begin(), snapshot.end(),
                     [](const auto& a, const auto& b) { return a->fireDate() < b->fireDate(); });
    std::size_t fired = 0;
    for (auto& timer : snapshot)
        if (timer->fireIfDue(now)) ++fired;
    // Declared outside the locked block so that the last references die unlocked, where a
    // destructor may call back into the loop.
    std::vector<std::shared_ptr<Timer>> finished;
    {
        std::lock_guard lock(mutex_);
        auto done = std::stable_partition(timers_.begin(), timers_.end(), [](const auto& t) { return t->isValid(); });
        finished.assign(std::make_move_iterator(done), std::make_move_iterator(timers_.end()));
        timers_.erase(done, timers_.end());
    }
    return fired;
}

std::size_t RunLoop::refreshDisplayLinks(double now) {
    std::vector<std::shared_ptr<DisplayLinkState>> snapshot;
    bool external = false;
    bool refreshed = false;
    {
        std::lock_guard lock(mutex_);
        snapshot = links_;
        external = externalRefresh_;
        refreshed = refreshPending_;
        // Several signals before one turn merge into a single refresh.
        refreshPending_ = false;
    }
    std::size_t fired = 0;
    for (auto& link : snapshot) {
        if (external ? refreshed && link->refreshNow(now) : link->refreshIfDue(now)) ++fired;
    }
    std::vector<std::shared_ptr<DisplayLinkState>> finished;
    {
        std::lock_guard lock(mutex_);
        // isValid() takes the link's mutex inside the loop's, so a link must not call the loop
        // while holding its own.
        auto done = std::stable_partition(links_.begin(), links_.end(), [](const auto& l) { return l->isValid(); });
        finished.assign(std::make_move_iterator(done), std::make_move_iterator(links_.end()));
        links_.erase(done, links_.end());
    }
    return fired;
}

void RunLoop::run() {
    for (;;) {
        // Counted before the pass, so that a wake-up arriving while it runs (a manual clock
        // reaching a timer, say) ends the wait that follows instead of being missed.
        std::uint64_t seen;
        {
            std::lock_guard lock(mutex_);
            seen = wakeCount_;
        }
        runOnce();
        {
            std::lock_guard lock(mutex_);
            // Checked after the turn, so a stop() made before run() still allows one turn.
            // Clearing the flag lets run() be called again.
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        waitForWork(seen);
    }
}

void RunLoop::stop() {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    ++wakeCount_;
    wakeUp_.notify_all();
}

double RunLoop::nextDeadline() const {
    double deadline = never;
    for (const auto& timer : timers_)
        if (timer->isValid()) deadline = std::min(deadline, timer->fireDate());
    // Under external pacing links have no deadline; signalRefresh() wakes the loop instead.
    if (!externalRefresh_)
        for (const auto& link : links_) deadline = std::min(deadline, link->nextRefreshTime());
    return deadline;
}

void RunLoop::waitForWork(std::uint64_t seen) {
    const auto clock = Clock::currentShared();
    std::unique_lock lock(mutex_);
    if (!tasks_.empty() || stopRequested_ || refreshPending_) return;
    const double deadline = nextDeadline();
    const auto woken = [&] { return wakeCount_ != seen; };
    // A deadline on a hand-driven clock says nothing about real time, so the wait ends only
    // through a wake-up, which moving the clock sends.
    if (!clock->advancesOnItsOwn() || deadline == never) {
        wakeUp_.wait(lock, woken);
        return;
    }
    const double remaining = deadline - clock->now();
    if (remaining <= 0) return;
    wakeUp_.wait_for(lock, std::chrono::duration<double>(remaining), woken);
}

void RunLoop::wake() {
    std::lock_guard lock(mutex_);
    ++wakeCount_;
    wakeUp_.notify_all();
}

void RunLoop::discardPending() {
    // Swapped out and destroyed after the lock is released, since captured objects may use the
    // loop as they die.
    std::deque<std::function<void()>> tasks;
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<DisplayLinkState>> links;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        links.swap(links_);
        refreshPending_ = false;
    }
    for (auto& timer : timers) timer->invalidate();
    for (auto& link : links) link->invalidate();
}

void RunLoop::setExternalRefresh(bool external) {
    std::lock_guard lock(mutex_);
    externalRefresh_ = external;
    // A waiting loop must work out its deadline again, as link refresh times now start or stop
    // counting.
    ++wakeCount_;
    wakeUp_.notify_all();
}

bool RunLoop::externalRefresh() const {
    std::lock_guard lock(mutex_);
    return externalRefresh_;
}

void RunLoop::signalRefresh() {
    std::lock_guard lock(mutex_);
    refreshPending_ = true;
    ++wakeCount_;
    wakeUp_.notify_all();
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer) {
    if (!timer) return;
    std::lock_guard lock(mutex_);
    timers_.push_back(std::move(timer));
    ++wakeCount_;
    wakeUp_.notify_all();
}

void RunLoop::addDisplayLink(std::shared_ptr<DisplayLinkState> link) {
    if (!link) return;
    std::lock_guard lock(mutex_);
    links_.push_back(std::move(link));
    ++wakeCount_;
    wakeUp_.notify_all();
}

void dispatchAsyncMain(std::function<void()> task) { RunLoop::main().post(std::move(task)); }

bool isMainThread() { return RunLoop::main().isOwnerThread(); }

} // namespace platform
