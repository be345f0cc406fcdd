#include "capture/sources/CameraTextureMatrix.h"

#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SensorTurn.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "tests/support/PictureOrientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

platform::Point apply(const std::array<float, 9>& m, float u, float v) {
    return {m[0] * u + m[3] * v + m[6], m[1] * u + m[4] * v + m[7]};
}

void expectMaps(const std::array<float, 9>& m, platform::Point view, platform::Point texture) {
    const platform::Point got = apply(m, view.x, view.y);
    EXPECT_NEAR(got.x, texture.x, 1e-5) << "view (" << view.x << ", " << view.y << ")";
    EXPECT_NEAR(got.y, texture.y, 1e-5) << "view (" << view.x << ", " << view.y << ")";
}

} // namespace

TEST(CameraTextureMatrix, PortraitBackCameraOnAFullHDSourceMapsUVToOneMinusVOneMinusU) {
    const auto m = cameraTextureMatrix(CameraMounting::Sensor, false, {1920, 1080}, {1080, 1920}, orientationPortrait);
    const std::array<float, 9> expected{0, -1, 0, -1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    expectMaps(m, {0.25f, 0.75f}, {0.25f, 0.75f});
    expectMaps(m, {0.1f, 0.3f}, {0.7f, 0.9f});
    EXPECT_TRUE(textureMatrixTurnsPicture(m));
}

// Each branch: where the view's corners land, so the crop, the quarter turn and the mirror show.
TEST(CameraTextureMatrix, OrientationsAndSidesTurnMirrorAndCropAsTheyShould) {
    struct Case {
        const char* name;
        CameraMounting mounting;
        bool front;
        platform::Size view;
        int orientation;
        platform::Point origin; // where view (0, 0) lands
        platform::Point unitU;  // where view (1, 0) lands
        platform::Point unitV;  // where view (0, 1) lands
        bool turned;
    };
    // A 4:3 source in a 16:9 wide view (landscape): the height is cropped to 3/4.
    // In a 9:16 tall view (portrait) turned: r = (9/16)(4/3) = 0.75, so s = 1, k = 0.75.
    const Case cases[] = {
        {"LandscapeRightBack", CameraMounting::Sensor, false, {1600, 900}, 3, {0, 0.875f}, {1, 0.875f}, {0, 0.125f}, false},
        {"LandscapeRightFront", CameraMounting::Sensor, true, {1600, 900}, 3, {0, 0.125f}, {1, 0.125f}, {0, 0.875f}, false},
        {"LandscapeLeftBack", CameraMounting::Sensor, false, {1600, 900}, 4, {1, 0.125f}, {0, 0.125f}, {1, 0.875f}, false},
        {"PortraitBack", CameraMounting::Sensor, false, {900, 1600}, 1, {1, 0.875f}, {1, 0.125f}, {0, 0.875f}, true},
        {"PortraitFront", CameraMounting::Sensor, true, {900, 1600}, 1, {1, 0.125f}, {1, 0.875f}, {0, 0.125f}, true},
        {"UnknownIsPortrait", CameraMounting::Sensor, false, {900, 1600}, 0, {1, 0.875f}, {1, 0.125f}, {0, 0.875f}, true},
        {"UpsideDownBack", CameraMounting::Sensor, false, {900, 1600}, 2, {0, 0.125f}, {0, 0.875f}, {1, 0.125f}, true},
        // A webcam: upright and mirrored in any window; a tall window crops the sides instead.
        {"WebcamWide", CameraMounting::UprightMirrored, true, {1600, 900}, 1, {1, 0.875f}, {0, 0.875f}, {1, 0.125f}, false},
        {"WebcamTall", CameraMounting::UprightMirrored, true, {900, 1600}, 1, {0.7109375f, 1}, {0.2890625f, 1}, {0.7109375f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = cameraTextureMatrix(c.mounting, c.front, {640, 480}, c.view, c.orientation);
        expectMaps(m, {0, 0}, c.origin);
        expectMaps(m, {1, 0}, c.unitU);
        expectMaps(m, {0, 1}, c.unitV);
        EXPECT_EQ(textureMatrixTurnsPicture(m), c.turned);
    }
}

TEST(CameraTextureMatrix, WaitingPictureFillsTheViewCentredAndCropped) {
    // 4:3 picture in a 16:9 view: its height is cropped to 3/4.
    auto m = fillerTextureMatrix(4.0f / 3.0f, {1600, 900});
    expectMaps(m, {0, 0}, {0, 0.125f});
    expectMaps(m, {1, 1}, {1, 0.875f});
    // 4:3 picture in a 9:16 view: its width is cropped.
    m = fillerTextureMatrix(4.0f / 3.0f, {900, 1600});
    const float width = (9.0f / 16.0f) / (4.0f / 3.0f);
    expectMaps(m, {0, 0}, {(1 - width) / 2, 0});
    expectMaps(m, {1, 1}, {(1 + width) / 2, 1});
    // A view without area does not divide by zero.
    m = fillerTextureMatrix(1.5f, {0, 0});
    for (float value : m) EXPECT_TRUE(std::isfinite(value));
}

// A phone's sensor delivers the scene turned by the way the device is held; the matrix turns it
// back. Seen through the matrix, the synthetic sensor's frame is the scene upright, and mirrored on
// the front camera (a selfie view), for each camera and each way of holding the device.
TEST(CameraTextureMatrix, ShowsTheSyntheticSensorsSceneUprightForEveryCameraAndPose) {
    using platform::DeviceOrientation;
    struct Case {
        bool front;
        DeviceOrientation held;
    };
    const Case cases[] = {
        {false, DeviceOrientation::LandscapeHomeRight}, {true, DeviceOrientation::LandscapeHomeRight},
        {false, DeviceOrientation::LandscapeHomeLeft},  {true, DeviceOrientation::LandscapeHomeLeft},
        {false, DeviceOrientation::Portrait},           {true, DeviceOrientation::Portrait},
        {false, DeviceOrientation::PortraitUpsideDown}, {true, DeviceOrientation::PortraitUpsideDown},
    };
    const int sensorWidth = 64, sensorHeight = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.front ? "front" : "back") << ", held " << int(c.held));
        const platform::SensorTurn turn =
            platform::sensorTurn(c.front ? platform::CaptureDevicePosition::Front : platform::CaptureDevicePosition::Back,
                                 c.held);
        const bool portrait = c.held == DeviceOrientation::Portrait || c.held == DeviceOrientation::PortraitUpsideDown;
        const int viewWidth = portrait ? sensorHeight : sensorWidth, viewHeight = portrait ? sensorWidth : sensorHeight;
        auto scene = platform::PixelBuffer::create(platform::PixelFormat::BGRA, viewWidth, viewHeight);
        auto frame = platform::PixelBuffer::create(platform::PixelFormat::BGRA, sensorWidth, sensorHeight, 8);
        platform::SyntheticTestPicture::draw(*scene, 3);
        ASSERT_TRUE(platform::copyTurned(*scene, *frame, turn));

        const auto m = cameraTextureMatrix(CameraMounting::Sensor, c.front, {float(sensorWidth), float(sensorHeight)},
                                           {float(viewWidth), float(viewHeight)}, int(c.held));
        // The view's rows top first; view v runs up from its bottom, texture t down from the frame's first row.
        platform::Image shown = platform::Image::blank(viewWidth, viewHeight);
        for (int y = 0; y < viewHeight; ++y)
            for (int x = 0; x < viewWidth; ++x) {
                const platform::Point t = apply(m, (x + 0.5f) / viewWidth, 1 - (y + 0.5f) / viewHeight);
                const int sx = std::clamp(int(t.x * sensorWidth), 0, sensorWidth - 1);
                const int sy = std::clamp(int(t.y * sensorHeight), 0, sensorHeight - 1);
                const std::uint8_t* bgra = frame->baseAddress(0) + sy * frame->bytesPerRow(0) + sx * 4;
                std::uint8_t* out = shown.pixel(x, y);
                out[0] = bgra[2];
                out[1] = bgra[1];
                out[2] = bgra[0];
                out[3] = 255;
            }
        EXPECT_TRUE(showsTurned(platform::SyntheticTestPicture::image(viewWidth, viewHeight, 3), shown,
                                c.front ? PictureTurn::Mirrored : PictureTurn::Upright));
    }
}
