#pragma once

#include <memory>
#include <mutex>

// A class-wide reference to the instance of an effect class that recorded itself last, through
// which another effect (the gallery) draws with that class's program. It does not keep the
// instance alive; the effect list does.
template <class T>
class LatestInstance {
public:
    // An instance not owned by a shared_ptr cannot be handed out and is not recorded.
    void record(T& effect) {
        auto owned = std::static_pointer_cast<T>(effect.weak_from_this().lock());
        if (!owned) return;
        std::lock_guard lock(mutex_);
        latest_ = owned;
    }
    std::shared_ptr<T> get() const {
        std::lock_guard lock(mutex_);
        return latest_.lock();
    }

private:
    mutable std::mutex mutex_;
    std::weak_ptr<T> latest_;
};
