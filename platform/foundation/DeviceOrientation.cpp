/*
 * Answers the device's orientation from a replaceable function held in one atomic pointer, with a
 * fixed landscape answer while none is installed.
 */
#include "platform/foundation/DeviceOrientation.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<DeviceOrientationProvider> installedProvider{nullptr};
} // namespace

DeviceOrientation currentDeviceOrientation() {
    // Loaded once, so a provider removed between the test and the call cannot lead to calling
    // null.
    const DeviceOrientationProvider provider = installedProvider.load();
    return provider ? provider() : DeviceOrientation::LandscapeHomeRight;
}

DeviceOrientationProvider setDeviceOrientationProvider(DeviceOrientationProvider provider) {
    return installedProvider.exchange(provider);
}

} // namespace platform
