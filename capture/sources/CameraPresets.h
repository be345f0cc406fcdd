#pragma once

#include "platform/media/capture/CapturePreset.h"

#include <functional>

// The session preset of the camera by device class, camera side and mode.
struct CameraPresetChoice {
    platform::CapturePreset preset = platform::CapturePreset::Medium;
    // Photo mode on the back camera: the 1920 x 1080 preset and full-size stills. Kept even when
    // the device could not take that preset and a smaller one was chosen.
    bool presetPhoto = false;
};

// Class 0 the medium preset, class 1 640 x 480, every later class the high preset.
platform::CapturePreset classPreset(int deviceClass);

// The wanted preset, else the class preset, else 640 x 480, else the medium preset as the last
// resort, by what `supports` answers for the current device.
CameraPresetChoice chooseCameraPreset(int deviceClass, bool captureAudio, bool front,
                                      const std::function<bool(platform::CapturePreset)>& supports);
