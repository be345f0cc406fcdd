#pragma once

#include "platform/media/capture/CapturePreset.h"

#include <memory>

namespace platform {
class CaptureDevice;
}

// The size a full-size still arrives at: a webcam's largest listed frame (known before any capture,
// so the picture framebuffer is sized right); otherwise 1920 x 1080 on the 1920 x 1080 preset and
// 3264 x 2448 on any other.
platform::PixelSize cameraStillSize(const platform::CaptureDevice* device, platform::CapturePreset preset);

// The size a still of width x height is converted at: brought down so that its longer side is the
// longer side of `needed`, each side truncated; never enlarged, and kept when nothing is needed.
platform::PixelSize shrunkStillSize(int width, int height, double neededWidth, double neededHeight);
