#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/media/ImageCodec.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/V4L2Camera.h"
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

} // namespace

// The synthetic back camera's 16:9 frames fill a 16:9 view, upright and not mirrored.
TEST_F(CameraCommandTest, DrawsTheSyntheticColourBarsAfterTheGivenFrames) {
    constexpr int width = 320, height = 180;
    const ToolRun result = run("--source synthetic --frames 3 --size 320x180 --out '" + out.string() + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    auto drawn = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, width);
    ASSERT_EQ(drawn->height, height);

    constexpr int tolerance = 6;
    const int y = height / 2;
    const auto& bars = SyntheticTestPicture::barColors();
    for (int bar = 0; bar < SyntheticTestPicture::kBarCount; ++bar) {
        const int left = SyntheticTestPicture::barLeft(bar, width);
        const int right = bar + 1 < SyntheticTestPicture::kBarCount ? SyntheticTestPicture::barLeft(bar + 1, width)
                                                                    : width;
        const int x = (left + right) / 2;
        const std::uint8_t* pixel = drawn->pixel(x, y);
        SCOPED_TRACE(testing::Message() << "bar " << bar << " at x " << x);
        EXPECT_NEAR(pixel[0], bars[bar].r, tolerance);
        EXPECT_NEAR(pixel[1], bars[bar].g, tolerance);
        EXPECT_NEAR(pixel[2], bars[bar].b, tolerance);
    }

    // The counter band along the bottom names the third frame (numbered from 0).
    const int counterRow = height - SyntheticTestPicture::counterHeight(height) / 2;
    const auto counter = SyntheticTestPicture::decodeFrameCounter(drawn->pixel(0, counterRow), width, 4);
    ASSERT_TRUE(counter);
    EXPECT_EQ(*counter, 2u);
}

TEST_F(CameraCommandTest, RefusesWhatItCannotDraw) {
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    const std::string file = " --out '" + out.string() + "'";
    std::vector<Case> cases = {
        {"--source webcam" + file, 2, "--source takes synthetic or v4l2"},
        {"--source synthetic --frames 0" + file, 2, "bad value for --frames"},
        {"--source synthetic --size 8x" + file, 2, "bad value for --size"},
        {"--source synthetic --frames 2", 2, "--out is needed"},
        {"--source synthetic --effect NoSuchEffect" + file, 1, "no effect named NoSuchEffect"},
    };
    if (platform::V4L2Camera::create()->devices().empty())
        cases.push_back({"--source v4l2" + file, 1, "no V4L2 camera"});
    for (const Case& c : cases) {
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}
