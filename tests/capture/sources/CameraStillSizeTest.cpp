/*
 * Checks how large a camera still comes out: scaled down to the size needed with its proportions
 * kept, and chosen from the device and session preset.
 */
#include "capture/sources/CameraStillSize.h"

#include "platform/media/capture/SyntheticCamera.h"

#include <gtest/gtest.h>

TEST(CameraStillSize, ShrinksToTheNeededSizeButNeverEnlarges) {
    EXPECT_EQ(shrunkStillSize(3264, 2448, 1632, 1224), (platform::PixelSize{1632, 1224}));
    EXPECT_EQ(shrunkStillSize(3264, 2448, 1224, 1632), (platform::PixelSize{1632, 1224})) << "by the longer side";
    // The longer sides set the scale: 2448 * 1000 / 3264 = 750, so the height may exceed the 700
    // asked for.
    EXPECT_EQ(shrunkStillSize(3264, 2448, 1000, 700), (platform::PixelSize{1000, 750})) << "truncated";
    EXPECT_EQ(shrunkStillSize(1920, 1080, 3000, 2000), (platform::PixelSize{1920, 1080}));
    EXPECT_EQ(shrunkStillSize(1920, 1080, 0, 0), (platform::PixelSize{1920, 1080})) << "nothing asked";
}

TEST(CameraStillSize, PhoneStyleCamerasAnswerBySessionPreset) {
    auto camera = platform::SyntheticCamera::create();
    auto device = camera->devices().front();
    EXPECT_EQ(cameraStillSize(device.get(), platform::CapturePreset::HD1920x1080), (platform::PixelSize{1920, 1080}));
    EXPECT_EQ(cameraStillSize(device.get(), platform::CapturePreset::High), (platform::PixelSize{3264, 2448}));
    // Without a device, even Medium answers the size that High gives.
    EXPECT_EQ(cameraStillSize(nullptr, platform::CapturePreset::Medium), (platform::PixelSize{3264, 2448}));
}
