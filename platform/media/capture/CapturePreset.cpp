/*
 * Maps presets to pixel sizes and hands out a span over a constant table that outlives every
 * caller.
 */
#include "platform/media/capture/CapturePreset.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<CapturePreset, 4> kPresets = {
    CapturePreset::Medium, CapturePreset::VGA640x480, CapturePreset::High, CapturePreset::HD1920x1080};
}

PixelSize capturePresetSize(CapturePreset preset)
{
    switch (preset) {
    case CapturePreset::Medium: return {480, 360};
    case CapturePreset::VGA640x480: return {640, 480};
    case CapturePreset::High: return {1280, 720};
    case CapturePreset::HD1920x1080: return {1920, 1080};
    }
    // Reached only by a value outside the enum, which gets the VGA size.
    return {640, 480};
}

std::span<const CapturePreset> allCapturePresets() { return kPresets; }

} // namespace platform
