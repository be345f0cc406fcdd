#pragma once

#include "platform/media/capture/CaptureTypes.h"

#include <span>

namespace platform {

// The frame sizes a session can ask its camera for.
enum class CapturePreset {
    Medium,    // 480 x 360
    VGA640x480,
    High,      // 1280 x 720
    HD1920x1080,
};

PixelSize capturePresetSize(CapturePreset preset);
// Every preset, smallest first.
std::span<const CapturePreset> allCapturePresets();

} // namespace platform
