#pragma once

namespace platform {

// How the device is held, numbered as the interface orientations are.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeHomeRight = 3,
    LandscapeHomeLeft = 4,
};

// A phone reads its pose from its motion sensors; a desktop has none, so whoever knows how the
// picture is shown installs the answer (the application: the shape of its window). Until then the
// device counts as held in landscape with the home side to the right, a camera sensor's own pose.
using DeviceOrientationProvider = DeviceOrientation (*)();

// Thread-safe; the provider is called on whichever thread asks.
DeviceOrientation currentDeviceOrientation();
// nullptr goes back to the default. Answers the provider it replaced.
DeviceOrientationProvider setDeviceOrientationProvider(DeviceOrientationProvider provider);

} // namespace platform
