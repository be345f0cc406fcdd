/*
 * Delivers named notifications from a shared registry of observations kept in the order they were
 * added. Adding and removing change the list under the registry's mutex, while post copies the
 * matching entries under that mutex and runs their handlers after releasing it. The centre owns
 * the registry and tokens hold it weakly, so a token that outlives the centre finds nothing to
 * remove.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Observation {
    std::uint64_t id = 0;
    const void* observer = nullptr;
    std::string name;
    const void* sender = nullptr;
    NotificationCenter::Handler handler;
    // Cleared on removal, so a post already holding this observation skips it.
    std::atomic<bool> active{true};
};

} // namespace

struct ObserverToken::Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observation>> observations;
    // Starts at 1 because a token uses id 0 to mean that it holds nothing.
    std::uint64_t nextId = 1;

    std::uint64_t add(const void* observer, std::string name, NotificationCenter::Handler handler, const void* sender) {
        auto observation = std::make_shared<Observation>();
        observation->observer = observer;
        observation->name = std::move(name);
        observation->sender = sender;
        observation->handler = std::move(handler);
        std::lock_guard lock(mutex);
        observation->id = nextId++;
        observations.push_back(observation);
        return observation->id;
    }

    template <class Predicate>
    void removeIf(Predicate matches) {
        // Declared before the locked block so that it is destroyed after the unlock. A handler may
        // have captured an ObserverToken, whose destructor comes back into removeIf; under the
        // lock that would deadlock, as the mutex is not recursive.
        std::vector<std::shared_ptr<Observation>> removed;
        {
            std::lock_guard lock(mutex);
            // The stable form keeps the survivors in the order they were added, which is the order
            // post calls them in.
            auto split = std::stable_partition(observations.begin(), observations.end(),
                                               [&](const auto& o) { return !matches(*o); });
            for (auto it = split; it != observations.end(); ++it) {
                (*it)->active = false;
                removed.push_back(std::move(*it));
            }
            observations.erase(split, observations.end());
        }
        // Handlers (and what they captured) are released outside the lock.
    }
};

ObserverToken::ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

// The source's id becomes 0, so its destructor does not remove the observation that now belongs to
// this token.
ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    // Without this check, moving a token onto itself would reset it and remove its own
    // observation. Otherwise the observation held so far is removed before the new one is taken
    // over.
    if (this != &other) {
        reset();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    // The id is cleared before the removal, so a second or nested reset returns at once.
    const std::uint64_t id = std::exchange(id_, 0);
    if (id == 0) return;
    if (auto registry = registry_.lock()) registry->removeIf([id](const Observation& o) { return o.id == id; });
    registry_.reset();
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<ObserverToken::Registry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers held by other static objects may be removed while exiting.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::post(std::string_view name, const void* sender) {
    // The shared pointers keep each handler alive through its call, even when that handler removes
    // its own observation. Observations added by a handler are not in this list and first hear the
    // next post.
    std::vector<std::shared_ptr<Observation>> targets;
    {
        std::lock_guard lock(registry_->mutex);
        // An observation for sender A matches a post from A, but not one from B or one with a null
        // sender.
        for (const auto& o : registry_->observations)
            if (o->name == name && (o->sender == nullptr || o->sender == sender)) targets.push_back(o);
    }
    const Notification notification{std::string(name), sender};
    for (const auto& o : targets)
        if (o->active) o->handler(notification);
}

void NotificationCenter::addObserver(const void* observer, std::string name, Handler handler, const void* sender) {
    registry_->add(observer, std::move(name), std::move(handler), sender);
}

void NotificationCenter::removeObserver(const void* observer) {
    registry_->removeIf([observer](const Observation& o) { return o.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name) {
    registry_->removeIf([observer, name](const Observation& o) { return o.observer == observer && o.name == name; });
}

ObserverToken NotificationCenter::observe(std::string name, Handler handler, const void* sender) {
    // No observer identity is stored; the token finds its observation by id alone.
    const std::uint64_t id = registry_->add(nullptr, std::move(name), std::move(handler), sender);
    return ObserverToken(registry_, id);
}

std::size_t NotificationCenter::observationCount() const {
    std::lock_guard lock(registry_->mutex);
    return registry_->observations.size();
}

} // namespace platform
