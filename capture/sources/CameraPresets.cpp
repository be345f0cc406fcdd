/*
 * Picks the preset the camera should run with, then steps down to one the device takes. Without a
 * `supports` function the wanted preset stands untested.
 */
#include "capture/sources/CameraPresets.h"

using platform::CapturePreset;

CapturePreset classPreset(int deviceClass) {
    if (deviceClass == 0) return CapturePreset::Medium;
    if (deviceClass == 1) return CapturePreset::VGA640x480;
    return CapturePreset::High;
}

CameraPresetChoice chooseCameraPreset(int deviceClass, bool captureAudio, bool front,
                                      const std::function<bool(CapturePreset)>& supports) {
    CameraPresetChoice choice;
    choice.presetPhoto = !captureAudio && !front;
    const CapturePreset byClass = classPreset(deviceClass);
    choice.preset = choice.presetPhoto ? CapturePreset::HD1920x1080 : byClass;
    if (supports && !supports(choice.preset)) {
        // A class 1 device refusing 1920 x 1080 is asked for 640 x 480 next; the medium preset is
        // never asked about.
        if (supports(byClass)) choice.preset = byClass;
        else if (supports(CapturePreset::VGA640x480)) choice.preset = CapturePreset::VGA640x480;
        else choice.preset = CapturePreset::Medium;
    }
    return choice;
}
