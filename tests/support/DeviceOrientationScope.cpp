/*
 * Installs a provider that reads one shared pose, and reinstates the former provider when the
 * scope ends.
 */
#include "tests/support/DeviceOrientationScope.h"

#include <atomic>

namespace {
// Shared by the whole process, because the provider is a plain function and carries no object.
std::atomic<platform::DeviceOrientation> heldPose{platform::DeviceOrientation::LandscapeHomeRight};
platform::DeviceOrientation heldInScope() { return heldPose.load(); }
} // namespace

DeviceOrientationScope::DeviceOrientationScope(platform::DeviceOrientation held) {
    // Stored before the provider is installed, so its first answer is already this pose.
    heldPose = held;
    previous_ = platform::setDeviceOrientationProvider(&heldInScope);
}

DeviceOrientationScope::~DeviceOrientationScope() { platform::setDeviceOrientationProvider(previous_); }

void DeviceOrientationScope::hold(platform::DeviceOrientation held) { heldPose = held; }
