/*
 * Runs work one item at a time on a thread of its own. Work for now goes straight into a queue,
 * while delayed work waits in a separate list until the loop finds it due and moves it behind
 * whatever is queued. The queue object and its thread share the state, so the thread can outlive
 * the object. The state's mutex guards both lists and is released while work runs.
 */
#include "platform/runloop/SerialQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/runloop/Clock.h"

namespace platform {

namespace {
// Sums of clock steps carry rounding; delayed work due within this is due.
constexpr double dueTolerance = 1e-7;
} // namespace

struct SerialQueue::State {
    struct Delayed {
        double due;
        std::uint64_t order;
        std::function<void()> work;
    };

    void loop();
    void wake();  // with the mutex held
    void promoteDueLocked(double now);
    void waitForWorkLocked(std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::condition_variable wakeUp;
    std::deque<std::function<void()>> work;
    std::vector<Delayed> delayed;
    std::uint64_t nextOrder = 0;
    std::uint64_t wakeCount = 0;
    bool stopping = false;
};

namespace {
// The state of the queue whose work runs on this thread.
thread_local const void* runningQueue = nullptr;
} // namespace

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), state_(std::make_shared<State>()) {
    std::weak_ptr<State> weakState = state_;
    clockListener_ = Clock::addChangeListener([weakState] {
        if (auto state = weakState.lock()) {
            std::lock_guard lock(state->mutex);
            state->wake();
        }
    });
    thread_ = std::thread([state = state_] { state->loop(); });
}

SerialQueue::~SerialQueue() {
    // Done before taking the state's mutex: a notification locks the registry first and the state
    // second, so the reverse order could deadlock.
    Clock::removeChangeListener(clockListener_);
    {
        std::lock_guard lock(state_->mutex);
        // Work already queued or due still runs; delayed work not yet due is dropped.
        state_->stopping = true;
        state_->wake();
    }
    if (!thread_.joinable()) return;
    // Joining its own thread cannot succeed: when the last owner lets go from the queue's own
    // work, the thread is left to finish the queued work and end by itself.
    if (isCurrent()) thread_.detach();
    else thread_.join();
}

bool SerialQueue::isCurrent() const { return runningQueue == state_.get(); }

void SerialQueue::async(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(state_->mutex);
    state_->work.push_back(std::move(work));
    state_->wake();
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (!work) return;
    // Waiting here for its own thread would never end, so the work runs at once, ahead of anything
    // queued.
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    // Capturing locals by reference works because sync() does not return before `done` is set.
    async([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Notifying under the lock keeps sync() from returning and destroying doneSignal during
        // the call.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    if (failure) std::rethrow_exception(failure);
}

void SerialQueue::asyncAfter(double seconds, std::function<void()> work) {
    if (!work) return;
    // A negative delay counts as zero. Even then the work passes through the delayed list, so a
    // later async() may run first.
    const double due = Clock::current().now() + std::max(seconds, 0.0);
    std::lock_guard lock(state_->mutex);
    state_->delayed.push_back({due, state_->nextOrder++, std::move(work)});
    state_->wake();
}

void SerialQueue::drain() {
    if (isCurrent()) return;
    {
        // Due work is moved ahead of the empty item queued below, so waiting for that item waits
        // for it too.
        std::lock_guard lock(state_->mutex);
        state_->promoteDueLocked(Clock::current().now());
    }
    sync([] {});
}

void SerialQueue::State::wake() {
    ++wakeCount;
    wakeUp.notify_all();
}

void SerialQueue::State::promoteDueLocked(double now) {
    // `notDue` ends up at the first item that is due. The tolerance lets work due at 0.1 + 0.2 run
    // when the clock reads 0.3.
    auto notDue = std::stable_partition(delayed.begin(), delayed.end(),
                                        [now](const Delayed& d) { return d.due > now + dueTolerance; });
    if (notDue == delayed.end()) return;
    // Items due at 5, 4 and 5 with orders 1, 2 and 3 run as 2, 1, 3.
    std::sort(notDue, delayed.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto it = notDue; it != delayed.end(); ++it) work.push_back(std::move(it->work));
    delayed.erase(notDue, delayed.end());
}

void SerialQueue::State::loop() {
    runningQueue = this;
    std::unique_lock lock(mutex);
    for (;;) {
        promoteDueLocked(Clock::current().now());
        if (!work.empty()) {
            auto next = std::move(work.front());
            work.pop_front();
            lock.unlock();
            next();
            next = nullptr;  // captures die outside the lock
            lock.lock();
            continue;
        }
        // Reached only with the queue empty, so stopping never cuts off queued work.
        if (stopping) break;
        waitForWorkLocked(lock);
    }
    runningQueue = nullptr;
}

void SerialQueue::State::waitForWorkLocked(std::unique_lock<std::mutex>& lock) {
    const auto clock = Clock::currentShared();
    // Read under the lock that the wait releases atomically, so no wake-up slips in between.
    const std::uint64_t seen = wakeCount;
    const auto woken = [&] { return wakeCount != seen; };
    if (delayed.empty() || !clock->advancesOnItsOwn()) {
        wakeUp.wait(lock, woken);
        return;
    }
    double due = delayed.front().due;
    // The list is kept in order of arrival, so the earliest item has to be searched for.
    for (const auto& d : delayed) due = std::min(due, d.due);
    const double remaining = due - clock->now();
    if (remaining <= 0) return;
    wakeUp.wait_for(lock, std::chrono::duration<double>(remaining), woken);
}

} // namespace platform
