#include "platform/runloop/SerialQueue.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/runloop/Clock.h"

namespace platform {

namespace {
thread_local const SerialQueue* runningQueue = nullptr;
// Sums of clock steps carry rounding; delayed work due within this is due.
constexpr double dueTolerance = 1e-7;
} // namespace

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
    clockListener_ = Clock::addChangeListener([this] {
        std::lock_guard lock(mutex_);
        ++wakeCount_;
        wakeUp_.notify_all();
    });
    thread_ = std::thread([this] { loop(); });
}

SerialQueue::~SerialQueue() {
    Clock::removeChangeListener(clockListener_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        ++wakeCount_;
        wakeUp_.notify_all();
    }
    // A queue must not be destroyed by its own work: joining its own thread cannot succeed.
    if (thread_.joinable()) thread_.join();
}

bool SerialQueue::isCurrent() const { return runningQueue == this; }

void SerialQueue::async(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    ++wakeCount_;
    wakeUp_.notify_all();
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (!work) return;
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    async([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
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
    const double due = Clock::current().now() + std::max(seconds, 0.0);
    std::lock_guard lock(mutex_);
    delayed_.push_back({due, nextOrder_++, std::move(work)});
    ++wakeCount_;
    wakeUp_.notify_all();
}

void SerialQueue::drain() {
    if (isCurrent()) return;
    {
        std::lock_guard lock(mutex_);
        promoteDueLocked(Clock::current().now());
    }
    sync([] {});
}

void SerialQueue::promoteDueLocked(double now) {
    auto notDue = std::stable_partition(delayed_.begin(), delayed_.end(),
                                        [now](const Delayed& d) { return d.due > now + dueTolerance; });
    if (notDue == delayed_.end()) return;
    std::sort(notDue, delayed_.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto it = notDue; it != delayed_.end(); ++it) work_.push_back(std::move(it->work));
    delayed_.erase(notDue, delayed_.end());
}

void SerialQueue::loop() {
    runningQueue = this;
    std::unique_lock lock(mutex_);
    for (;;) {
        promoteDueLocked(Clock::current().now());
        if (!work_.empty()) {
            auto work = std::move(work_.front());
            work_.pop_front();
            lock.unlock();
            work();
            work = nullptr;  // captures die outside the lock
            lock.lock();
            continue;
        }
        if (stopping_) break;
        waitForWorkLocked(lock);
    }
    runningQueue = nullptr;
}

void SerialQueue::waitForWorkLocked(std::unique_lock<std::mutex>& lock) {
    const auto clock = Clock::currentShared();
    const std::uint64_t seen = wakeCount_;
    const auto woken = [&] { return wakeCount_ != seen; };
    if (delayed_.empty() || !clock->advancesOnItsOwn()) {
        wakeUp_.wait(lock, woken);
        return;
    }
    double due = delayed_.front().due;
    for (const auto& d : delayed_) due = std::min(due, d.due);
    const double remaining = due - clock->now();
    if (remaining <= 0) return;
    wakeUp_.wait_for(lock, std::chrono::duration<double>(remaining), woken);
}

} // namespace platform
