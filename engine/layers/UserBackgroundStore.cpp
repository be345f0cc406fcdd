/*
 * Holds the one installed store of user backgrounds behind a mutex; current hands out a shared
 * pointer, so a store replaced through setCurrent lives on until its last holder lets go.
 */
#include "engine/layers/UserBackgroundStore.h"

#include <mutex>

namespace {

struct Installed {
    std::mutex lock;
    std::shared_ptr<UserBackgroundStore> store;
};

Installed& installed() {
    static Installed instance;
    return instance;
}

} // namespace

std::shared_ptr<UserBackgroundStore> UserBackgroundStore::current() {
    auto& i = installed();
    std::lock_guard lock(i.lock);
    return i.store;
}

void UserBackgroundStore::setCurrent(std::shared_ptr<UserBackgroundStore> store) {
    auto& i = installed();
    std::lock_guard lock(i.lock);
    i.store = std::move(store);
}
