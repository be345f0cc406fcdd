/*
 * Works out the dimensions of still pictures, predicting them from the device and preset or
 * scaling a given size down to what is needed.
 */
#include "capture/sources/CameraStillSize.h"

#include "platform/media/capture/V4L2CaptureDevice.h"

#include <algorithm>

platform::PixelSize cameraStillSize(const platform::CaptureDevice* device, platform::CapturePreset preset) {
    // A null device also fails this cast and falls through to the preset sizes.
    if (auto* webcam = dynamic_cast<const platform::V4L2CaptureDevice*>(device)) {
        if (auto size = webcam->stillImageSize(); size.area() > 0) return size;
    }
    if (preset == platform::CapturePreset::HD1920x1080) return {1920, 1080};
    return {3264, 2448};
}

platform::PixelSize shrunkStillSize(int width, int height, double neededWidth, double neededHeight) {
    const double longest = std::max(width, height);
    const double needed = std::max(neededWidth, neededHeight);
    if (longest <= 0 || needed <= 0) return {width, height};
    // For 1920 x 1080 with 960 x 960 needed, s is 0.5 and the result 960 x 540.
    const double s = needed / longest;
    if (s >= 1) return {width, height};
    return {std::max(1, int(width * s)), std::max(1, int(height * s))};
}
