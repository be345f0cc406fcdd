#include "engine/effect/PictureStoreInterface.h"

#include <atomic>

namespace {
std::atomic<PictureStoreInterface::Provider> installedProvider{nullptr};
} // namespace

std::shared_ptr<PictureStoreInterface> PictureStoreInterface::userPictures() {
    const Provider provider = installedProvider.load();
    return provider ? provider() : nullptr;
}

PictureStoreInterface::Provider PictureStoreInterface::setUserPicturesProvider(Provider provider) {
    return installedProvider.exchange(provider);
}
