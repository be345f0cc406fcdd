#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/ImageCodec.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/V4L2Camera.h"
#include "tests/support/PictureOrientation.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

using platform::SyntheticTestPicture;

ToolRun run(const std::string& arguments) { return runVantorRender(arguments, ToolErrors::Captured); }

class CameraCommandTest : public TempHomeTest {
protected:
    const fs::path out = homePath() / "out.png";
};

// The test picture's colour bars across the middle row, in their order or mirrored.
void expectColourBars(const platform::Image& drawn, bool mirrored, int tolerance) {
    const int y = drawn.height / 2;
    const auto& bars = SyntheticTestPicture::barColors();
    for (int bar = 0; bar < SyntheticTestPicture::kBarCount; ++bar) {
        const int left = SyntheticTestPicture::barLeft(bar, drawn.width);
        const int right = SyntheticTestPicture::barLeft(bar + 1, drawn.width); // the width after the last
        const int x = mirrored ? drawn.width - 1 - (left + right) / 2 : (left + right) / 2;
        const std::uint8_t* pixel = drawn.pixel(x, y);
        SCOPED_TRACE(testing::Message() << "bar " << bar << " at x " << x);
        EXPECT_NEAR(pixel[0], bars[bar].r, tolerance);
        EXPECT_NEAR(pixel[1], bars[bar].g, tolerance);
        EXPECT_NEAR(pixel[2], bars[bar].b, tolerance);
    }
}

// The frame number in the counter band along the bottom, read either way.
std::optional<std::uint32_t> frameCounter(const platform::Image& drawn) {
    const int row = drawn.height - SyntheticTestPicture::counterHeight(drawn.height) / 2;
    return SyntheticTestPicture::decodeFrameCounter(drawn.pixel(0, row), drawn.width, 4);
}

} // namespace

// The synthetic back camera's 16:9 frames fill a 16:9 view, upright and not mirrored.
TEST_F(CameraCommandTest, DrawsTheSyntheticColourBarsAfterTheGivenFrames) {
    constexpr int width = 320, height = 180;
    const ToolRun result = run("camera --source synthetic --frames 3 --size 320x180 --out '" + out.string() + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    auto drawn = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, width);
    ASSERT_EQ(drawn->height, height);

    expectColourBars(*drawn, false, 6);
    // The counter names the third frame (numbered from 0).
    const auto counter = frameCounter(*drawn);
    ASSERT_TRUE(counter);
    EXPECT_EQ(*counter, 2u);
}

// The back camera's picture stands upright in a wide view and in a tall one (a phone held
// upright, whose sensor sees the scene turned).
TEST_F(CameraCommandTest, ShowsTheCameraUprightInAWideAndATallView) {
    for (const char* size : {"320x180", "180x320"}) {
        SCOPED_TRACE(size);
        const ToolRun result = run(std::string("camera --size ") + size + " --out '" + out.string() + "'");
        ASSERT_EQ(result.status, 0) << result.output;
        auto drawn = platform::ImageCodec::decodeFile(out);
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(showsTurned(syntheticPictureShownIn(*drawn), *drawn, PictureTurn::Upright));
    }
}

// A webcam, simulated down to its device calls in the tool itself, streams through the real V4L2
// path: its picture fills the view upright and mirrored like a mirror, and its frames move on.
TEST_F(CameraCommandTest, DrawsEachWebcamsPictureThroughV4L2) {
    if (!platform::V4L2Camera::create()->devices().empty()) GTEST_SKIP() << "this machine has cameras of its own";
    constexpr int width = 160, height = 90;
    for (const char* webcam : {"yuyv", "mjpeg"}) {
        SCOPED_TRACE(webcam);
        fs::remove(out);
        // In a sanitizer build the preloaded library comes before the sanitizer's runtime, which
        // would refuse to start.
        const std::string environment = std::string("LD_PRELOAD='") + VANTOR_FAKE_WEBCAMS_LIBRARY +
                                        "' VANTOR_FAKE_WEBCAMS=" + webcam +
                                        " ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\"";
        const ToolRun result = runVantorRender("camera --source v4l2 --frames 3 --size 160x90 --out '" + out.string() + "'",
                                               ToolErrors::Captured, environment);
        ASSERT_EQ(result.status, 0) << result.output;
        auto drawn = platform::ImageCodec::decodeFile(out);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->width, width);
        ASSERT_EQ(drawn->height, height);

        expectColourBars(*drawn, true, 8);
        const int mark = SyntheticTestPicture::markSize(width, height);
        EXPECT_GT(drawn->pixel(width - mark / 2, mark / 2)[1], 200) << "the top-left mark, at the top right";
        // The third frame drawn is at least the third the webcam sent (numbered from 0).
        const auto counter = frameCounter(*drawn);
        ASSERT_TRUE(counter);
        EXPECT_GE(*counter, 2u);
    }
}
