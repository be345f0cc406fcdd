/*
 * Keeps the installed sticker store in a function-local static, made on first use, with a mutex
 * around each read and replacement so that threads may ask while it is being installed.
 */
#include "engine/layers/UserStickerStore.h"

#include <mutex>

namespace {

struct Installed {
    std::mutex lock;
    std::shared_ptr<UserStickerStore> store;
};

Installed& installed() {
    static Installed instance;
    return instance;
}

} // namespace

std::shared_ptr<UserStickerStore> UserStickerStore::current() {
    auto& i = installed();
    std::lock_guard lock(i.lock);
    return i.store;
}

void UserStickerStore::setCurrent(std::shared_ptr<UserStickerStore> store) {
    auto& i = installed();
    std::lock_guard lock(i.lock);
    i.store = std::move(store);
}
