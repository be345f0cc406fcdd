/*
 * Keeps one process-wide function pointer per picture store and calls it at each request, so no
 * store is held here. Installing swaps the pointer atomically and hands back the old one, which a
 * caller can reinstall later.
 */
#include "engine/effect/PictureStoreInterface.h"

#include <atomic>

namespace {
std::atomic<PictureStoreInterface::Provider> installedProvider{nullptr};
std::atomic<PictureStoreInterface::Provider> installedBackgroundProvider{nullptr};

std::shared_ptr<PictureStoreInterface> storeOf(const std::atomic<PictureStoreInterface::Provider>& installed) {
    // Loaded once into a local: with separate loads for the test and the call, another thread
    // could clear the provider in between and a null pointer would be called.
    const PictureStoreInterface::Provider provider = installed.load();
    return provider ? provider() : nullptr;
}
} // namespace

std::shared_ptr<PictureStoreInterface> PictureStoreInterface::userPictures() { return storeOf(installedProvider); }

PictureStoreInterface::Provider PictureStoreInterface::setUserPicturesProvider(Provider provider) {
    return installedProvider.exchange(provider);
}

std::shared_ptr<PictureStoreInterface> PictureStoreInterface::backgroundPictures() {
    return storeOf(installedBackgroundProvider);
}

PictureStoreInterface::Provider PictureStoreInterface::setBackgroundPicturesProvider(Provider provider) {
    return installedBackgroundProvider.exchange(provider);
}
