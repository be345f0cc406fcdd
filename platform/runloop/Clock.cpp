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

// Guarded by a plain mutex rather than kept in a std::atomic<std::shared_ptr>: this library's
// atomic shared pointer lets go of its internal lock after a load without release ordering, so a
// load on a queue thread and a later store on another are not ordered.
struct CurrentClock {
    std::mutex mutex;
    std::shared_ptr<Clock> clock = systemClock();
};

CurrentClock& currentSlot() {
    static auto* slot = new CurrentClock;
    return *slot;
}

std::shared_ptr<Clock> loadCurrent() {
    auto& slot = currentSlot();
    std::lock_guard lock(slot.mutex);
    return slot.clock;
}

void storeCurrent(std::shared_ptr<Clock> clock) {
    auto& slot = currentSlot();
    std::lock_guard lock(slot.mutex);
    slot.clock = std::move(clock);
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

Clock& Clock::current() { return *loadCurrent(); }

std::shared_ptr<Clock> Clock::currentShared() { return loadCurrent(); }

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    // current() hands out a plain reference that another thread may still be reading through,
    // so a clock once made current is kept for the rest of the run (clocks are tiny).
    static auto* retiredMutex = new std::mutex;
    static auto* retired = new std::vector<std::shared_ptr<Clock>>;
    if (clock) {
        std::lock_guard lock(*retiredMutex);
        retired->push_back(clock);
    }
    storeCurrent(clock ? std::move(clock) : systemClock());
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
