/*
 * Keeps one handler for the process behind a mutex: shared() makes it on first use, and
 * setFactory() or resetForTesting() drops it so that the next shared() makes another.
 */
#include "app/AdHandlerInterface.h"

#include <mutex>

#include "app/AdHandler.h"
#include "platform/foundation/DeviceQueries.h"

namespace {

std::mutex handlerMutex;
AdHandlerInterface::Factory handlerFactory;
std::shared_ptr<AdHandlerInterface> handler;

} // namespace

std::shared_ptr<AdHandlerInterface> AdHandlerInterface::shared() {
    std::lock_guard lock(handlerMutex);
    // The factory runs with the mutex held, so it must not call back into these functions:
    // std::mutex is not recursive.
    if (!handler) handler = handlerFactory ? handlerFactory() : std::make_shared<AdHandler>(platform::isPhone());
    return handler;
}

void AdHandlerInterface::setFactory(Factory factory) {
    std::lock_guard lock(handlerMutex);
    handlerFactory = std::move(factory);
    // Callers that still hold the old handler keep it alive; only later shared() calls see the new
    // factory's.
    handler.reset();
}

void AdHandlerInterface::resetForTesting() {
    std::lock_guard lock(handlerMutex);
    handler.reset();
}
