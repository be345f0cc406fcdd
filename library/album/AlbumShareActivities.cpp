/*
 * Holds one process-wide provider in a function-local static, built on first use, and calls it
 * afresh for each request; with an empty provider the result is an empty list.
 */
#include "library/album/AlbumShareActivities.h"

#include "platform/ui/ShareActivity.h"

namespace {

AlbumShareActivities::Provider& provider() {
    static AlbumShareActivities::Provider installed;
    return installed;
}

} // namespace

void AlbumShareActivities::install(Provider provider) { ::provider() = std::move(provider); }

std::vector<std::shared_ptr<platform::ShareActivity>> AlbumShareActivities::forPager(
    const std::shared_ptr<platform::ViewController>& album) {
    return provider() ? provider()(album) : std::vector<std::shared_ptr<platform::ShareActivity>>{};
}
