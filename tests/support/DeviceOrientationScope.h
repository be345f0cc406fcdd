#pragma once

#include "platform/foundation/DeviceOrientation.h"

// Holds the device in one pose for as long as it lives (whatever the interface shows), then puts
// the previous provider back. One at a time.
class DeviceOrientationScope {
public:
    explicit DeviceOrientationScope(platform::DeviceOrientation held);
    ~DeviceOrientationScope();
    DeviceOrientationScope(const DeviceOrientationScope&) = delete;
    DeviceOrientationScope& operator=(const DeviceOrientationScope&) = delete;

    void hold(platform::DeviceOrientation held);

private:
    platform::DeviceOrientationProvider previous_;
};
