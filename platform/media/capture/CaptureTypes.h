#pragma once

// Small records shared by the capture layer's classes; kept free of heavy includes.

namespace platform {

enum class MediaType { Video, Audio };

// Which way a camera looks: the front one faces the user.
enum class CaptureDevicePosition { Unspecified, Front, Back };

struct PixelSize {
    int width = 0, height = 0;

    long long area() const { return (long long)width * height; }
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

} // namespace platform
