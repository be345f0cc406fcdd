/*
 * Paces a callback by numbering the whole refresh intervals since the link's start and firing when
 * that number grows. The link's owner and the run loop share one state object, whose mutex guards
 * the callback, the pause flag and the last number. The time is passed in by the caller, so the
 * state never reads a clock itself.
 */
#include "platform/runloop/DisplayLink.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"

namespace platform {

namespace {
// Clock steps of exactly one interval add up with rounding; a refresh this close counts as reached.
constexpr double refreshTolerance = 1e-6;
} // namespace

DisplayLinkState::DisplayLinkState(std::function<void()> callback, double start)
    : callback_(callback ? std::make_shared<std::function<void()>>(std::move(callback)) : nullptr), start_(start) {}

long long DisplayLinkState::refreshIndexAt(double now) const {
    // A link started at 10 has index 3 at 10.05, even if the division yields 2.9999999.
    return static_cast<long long>(std::floor((now - start_) / DisplayLink::refreshInterval + refreshTolerance));
}

void DisplayLinkState::setPaused(bool paused, double now) {
    std::lock_guard lock(mutex_);
    // Refreshes slept through are written off: paused at index 10 and resumed at 50, a clock-paced
    // link next fires at 51.
    if (paused_ && !paused) lastIndex_ = refreshIndexAt(now);
    paused_ = paused;
}

bool DisplayLinkState::isPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void DisplayLinkState::invalidate() {
    std::shared_ptr<std::function<void()>> released;
    std::lock_guard lock(mutex_);
    released.swap(callback_);
    // `released` is destroyed after the lock is let go (declared before it), in case its captures
    // own the link.
}

bool DisplayLinkState::isValid() const {
    std::lock_guard lock(mutex_);
    return callback_ != nullptr;
}

bool DisplayLinkState::refreshIfDue(double now) {
    std::unique_lock lock(mutex_);
    if (!callback_ || paused_) return false;
    const long long index = refreshIndexAt(now);
    if (index <= lastIndex_) return false;
    // A jump from index 3 to 7 fires once, not four times.
    lastIndex_ = index;
    return fireLocked(lock);
}

bool DisplayLinkState::refreshNow(double now) {
    std::unique_lock lock(mutex_);
    if (!callback_ || paused_) return false;
    // Fires even within the same interval; max keeps the index from falling if the clock was set
    // back.
    lastIndex_ = std::max(lastIndex_, refreshIndexAt(now));
    return fireLocked(lock);
}

bool DisplayLinkState::fireLocked(std::unique_lock<std::mutex>& lock) {
    // This copy keeps the callback alive while it runs unlocked, so it may pause or invalidate its
    // own link.
    const auto callback = callback_;
    lock.unlock();
    (*callback)();
    return true;
}

double DisplayLinkState::nextRefreshTime() const {
    std::lock_guard lock(mutex_);
    if (!callback_ || paused_) return std::numeric_limits<double>::infinity();
    // With start 10 and last index 3 this is 10 + 4/60, about 10.067.
    return start_ + static_cast<double>(lastIndex_ + 1) * DisplayLink::refreshInterval;
}

DisplayLink::DisplayLink(std::function<void()> callback) : DisplayLink(std::move(callback), RunLoop::main()) {}

DisplayLink::DisplayLink(std::function<void()> callback, RunLoop& loop)
    : state_(std::make_shared<DisplayLinkState>(std::move(callback), Clock::current().now())) {
    loop.addDisplayLink(state_);
}

DisplayLink::~DisplayLink() { invalidate(); }

void DisplayLink::setPaused(bool paused) { state_->setPaused(paused, Clock::current().now()); }

bool DisplayLink::isPaused() const { return state_->isPaused(); }

void DisplayLink::invalidate() { state_->invalidate(); }

bool DisplayLink::isValid() const { return state_->isValid(); }

void DisplayLink::refresh() {
    auto& loop = RunLoop::main();
    if (!loop.externalRefresh()) loop.setExternalRefresh(true);
    loop.signalRefresh();
}

} // namespace platform
