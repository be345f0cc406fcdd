#include "platform/runloop/Clock.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// The clock state is never destroyed: threads of queues that live to the end of the
// process (the texture queue, the render queue) still read the clock while static
// objects are being torn down at exit.
std::shared_ptr<Clock> systemClock() {
    static const auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *clock;
}

std::atomic<std::shared_ptr<Clock>>& currentSlot() {
    static auto* slot = new std::atomic<std::shared_ptr<Clock>>(systemClock());
    return *slot;
}

struct ListenerRegistry {
    std::mutex mutex;
    std::map<Clock::ListenerId, std::function<void()>> listeners;
    Clock::ListenerId nextId = 1;
};

ListenerRegistry& listenerRegistry() {
    static auto* registry = new ListenerRegistry;
    return *registry;
}

} // namespace

Clock& Clock::current() { return *currentSlot().load(); }

std::shared_ptr<Clock> Clock::currentShared() { return currentSlot().load(); }

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    // current() hands out a plain reference that another thread may still be reading through,
    // so a clock once made current is kept for the rest of the run (clocks are tiny).
    static auto* retiredMutex = new std::mutex;
    static auto* retired = new std::vector<std::shared_ptr<Clock>>;
    if (clock) {
        std::lock_guard lock(*retiredMutex);
        retired->push_back(clock);
    }
    currentSlot().store(clock ? std::move(clock) : systemClock());
    notifyChanged();
}

Clock::ListenerId Clock::addChangeListener(std::function<void()> listener) {
    auto& registry = listenerRegistry();
    std::lock_guard lock(registry.mutex);
    const ListenerId id = registry.nextId++;
    registry.listeners.emplace(id, std::move(listener));
    return id;
}

void Clock::removeChangeListener(ListenerId id) {
    auto& registry = listenerRegistry();
    std::lock_guard lock(registry.mutex);
    registry.listeners.erase(id);
}

void Clock::notifyChanged() {
    auto& registry = listenerRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto& [id, listener] : registry.listeners) listener();
}

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(double start) : seconds_(start) {}

double ManualClock::now() const { return seconds_.load(); }

void ManualClock::advance(double seconds) {
    double value = seconds_.load();
    while (!seconds_.compare_exchange_weak(value, value + seconds)) {
    }
    notifyChanged();
}

void ManualClock::set(double seconds) {
    seconds_.store(seconds);
    notifyChanged();
}

} // namespace platform
