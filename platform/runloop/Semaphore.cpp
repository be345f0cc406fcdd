/*
 * Wraps the standard counting semaphore; a negative starting count becomes 0, since its
 * constructor requires at least 0.
 */
#include "platform/runloop/Semaphore.h"

namespace platform {

Semaphore::Semaphore(int initial) : semaphore_(initial < 0 ? 0 : initial) {}

void Semaphore::wait() { semaphore_.acquire(); }

bool Semaphore::tryWait() { return semaphore_.try_acquire(); }

void Semaphore::signal() { semaphore_.release(); }

} // namespace platform
