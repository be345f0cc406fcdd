#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/AstronautPhoto.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/ToolPictures.h"

// The face overlays from the tool, over a photograph-like picture at 320 x 180 (effect units:
// x -16/9 to 16/9, y -1 to 1, 90 pixels a unit): a drag aligns the sphinx's face, the two
// choosers put on frame 2 with dark lenses, and the red eyes settle on a reported face's eyes and
// on the eyes the face detector finds in a photograph.

namespace fs = std::filesystem;

namespace {

class FaceOverlayInputTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        testpictures::write(in, *platform::ImageCodec::encodePng(toolpictures::landscape()));
    }
    platform::Image render(const std::string& arguments, const char* name) {
        const fs::path out = homePath() / name;
        const ToolRun run = runVantorRender(
            "render --size 320x180 --in '" + in.string() + "' --out '" + out.string() + "' " + arguments,
            ToolErrors::Captured);
        EXPECT_EQ(run.status, 0) << run.output;
        auto bytes = platform::ImageCodec::readFile(out);
        if (!bytes) return {};
        return platform::ImageCodec::decode(*bytes).value_or(platform::Image{});
    }
    static double regionDifference(const platform::Image& a, const platform::Image& b, int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
        return sum / (3.0 * n);
    }
    const fs::path in = homePath() / "in.png";
};

TEST_F(FaceOverlayInputTest, ADragMovesTheLiveFaceInTheSphinxsHoleAndNothingElse) {
    const platform::Image still = render("--effect SphinxEffect --frames 20", "still.png");
    const platform::Image dragged =
        render("--effect SphinxEffect --frames 20 --input '0.1 drag 160 60 200 90 0.2'", "dragged.png");
    ASSERT_FALSE(still.isEmpty());
    ASSERT_FALSE(dragged.isEmpty());
    // The face hole, picture pixels (414, 52) to (530, 174), lies at about (138, 0) to (177, 41).
    EXPECT_GT(regionDifference(still, dragged, 142, 4, 173, 37), 6);
    EXPECT_LT(regionDifference(still, dragged, 10, 120, 60, 170), 0.5);
}

TEST_F(FaceOverlayInputTest, TheTwoChoosersPutOnFrameTwoWithDarkLenses) {
    const platform::Image plain = render("--effect NormalEffect", "plain.png");
    const platform::Image glasses = render("--effect GlassesEffect --pick 0 --pick 1 --frames 5", "glasses.png");
    ASSERT_FALSE(glasses.isEmpty());
    // Frame 2's first lens centre at zoom 0.8 round (0, 0.36): effect point (-0.408, 0.36).
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(glasses.pixel(123, 58)[c], plain.pixel(123, 58)[c] * 0.5, 12) << c;
    // Far below the glasses the picture is as it was.
    EXPECT_LT(regionDifference(plain, glasses, 20, 150, 300, 175), 1);
}

TEST_F(FaceOverlayInputTest, RedSpotsSettleOnTheEyesOfAReportedFace) {
    const platform::Image plain = render("--effect NormalEffect", "plain.png");
    const platform::Image eyes = render("--effect RedEyeEffect --frames 60 --face 100,40,120,100", "eyes.png");
    ASSERT_FALSE(eyes.isEmpty());
    // Eyes three tenths in from each side, four tenths down: (136, 80) and (184, 80).
    for (int x : {136, 184}) {
        EXPECT_GT(eyes.pixel(x, 80)[0], 230) << x;
        EXPECT_LT(eyes.pixel(x, 80)[2], plain.pixel(x, 80)[2] / 2 + 20) << x;
    }
    EXPECT_LT(regionDifference(plain, eyes, 158, 78, 162, 82), 2);
    EXPECT_LT(regionDifference(plain, eyes, 20, 140, 300, 175), 1);
}

TEST_F(FaceOverlayInputTest, RedSpotsSettleOnTheEyesTheDetectorFindsInAPhotograph) {
    if (!fs::exists(astronautPhoto())) GTEST_SKIP() << astronautPhotoMissing;
    auto run = [this](const std::string& effect, const char* name) {
        const fs::path out = homePath() / name;
        const ToolRun tool = runVantorRender("render --in '" + astronautPhoto().string() + "' --out '" + out.string() +
                                                 "' --effect " + effect,
                                             ToolErrors::Captured);
        EXPECT_EQ(tool.status, 0) << tool.output;
        return platform::ImageCodec::decodeFile(out).value_or(platform::Image{});
    };
    const platform::Image plain = run("NormalEffect", "plain.png");
    const platform::Image eyes = run("RedEyeEffect --frames 60", "eyes.png");
    ASSERT_EQ(eyes.width, 512);
    ASSERT_EQ(plain.width, 512);
    // Her eyes in the 512 x 512 photograph, from its top left.
    for (const auto [x, y] : {std::pair{204, 101}, std::pair{245, 102}}) {
        EXPECT_GT(eyes.pixel(x, y)[0], 200) << x;
        EXPECT_LT(eyes.pixel(x, y)[1], plain.pixel(x, y)[1] / 2 + 20) << x;
    }
    // The spots left the middle of the picture, where they wait for a face, and touch nothing lower.
    EXPECT_LT(regionDifference(plain, eyes, 200, 240, 310, 270), 1);
    EXPECT_LT(regionDifference(plain, eyes, 0, 300, 512, 512), 1);
}

} // namespace
