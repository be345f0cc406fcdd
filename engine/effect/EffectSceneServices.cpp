/*
 * Keeps one process-wide services object behind a mutex. It is built on the first request, and
 * again on the first request after a null install. Callers share ownership, so a replaced object
 * lives until its last user lets go.
 */
#include "engine/effect/EffectSceneServices.h"

#include <mutex>

namespace {

std::mutex servicesLock;
std::shared_ptr<EffectSceneServices> installed;

} // namespace

std::shared_ptr<EffectSceneServices> EffectSceneServices::current() {
    std::lock_guard lock(servicesLock);
    if (!installed) installed = std::make_shared<EffectSceneServices>();
    return installed;
}

void EffectSceneServices::install(std::shared_ptr<EffectSceneServices> services) {
    std::lock_guard lock(servicesLock);
    installed = std::move(services);
}
