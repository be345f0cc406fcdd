/*
 * Keeps the one MainScreenCalls object the process shares, in a function-local slot guarded by a
 * mutex. install() replaces what the slot holds, and current() fills an empty slot with a
 * NoMainScreen before it answers, so callers get an object even before launch has installed one.
 */
#include "library/MainScreenCalls.h"

#include <mutex>

namespace {

std::mutex& installLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<MainScreenCalls>& installed() {
    static std::shared_ptr<MainScreenCalls> calls;
    return calls;
}

} // namespace

std::shared_ptr<MainScreenCalls> MainScreenCalls::current() {
    std::lock_guard lock(installLock());
    if (!installed()) installed() = std::make_shared<NoMainScreen>();
    return installed();
}

void MainScreenCalls::install(std::shared_ptr<MainScreenCalls> calls) {
    std::lock_guard lock(installLock());
    installed() = std::move(calls);
}
