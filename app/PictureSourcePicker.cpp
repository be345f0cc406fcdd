/*
 * Hands out the installed factory's picker, or one that reports an empty choice when there is no
 * factory or it answers nullptr.
 */
#include "app/PictureSourcePicker.h"

#include <mutex>

#include "platform/runloop/RunLoop.h"

namespace {

class NothingPicker : public PictureSourcePicker {
public:
    bool present(std::function<void()> presented, Finished finished) override {
        // Both callbacks run later in one main-thread task, presented before finished, and either
        // may be empty.
        platform::dispatchAsyncMain([presented = std::move(presented), finished = std::move(finished)] {
            if (presented) presented();
            if (finished) finished({});
        });
        return true;
    }
    void dismiss() override {}
};

std::mutex factoryLock;
PictureSourcePicker::Factory& factory() {
    static PictureSourcePicker::Factory installed;
    return installed;
}

} // namespace

std::shared_ptr<PictureSourcePicker> PictureSourcePicker::make() {
    Factory made;
    {
        std::lock_guard lock(factoryLock);
        // Only the copy is taken under the lock. The factory runs after the release, so it may
        // call setFactory without a deadlock.
        made = factory();
    }
    if (made)
        if (auto picker = made()) return picker;
    return std::make_shared<NothingPicker>();
}

void PictureSourcePicker::setFactory(Factory newFactory) {
    std::lock_guard lock(factoryLock);
    factory() = std::move(newFactory);
}
