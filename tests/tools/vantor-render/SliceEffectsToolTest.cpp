#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

// The pie and the tiled border from the tool as a user drives them: a strip pick steps the pie's
// count and the border's motion, a stored picture reaches the border's tiles, and a pick past the
// strip's end is refused.

namespace fs = std::filesystem;

namespace {

class SliceEffectsToolTest : public TempHomeTest {
protected:
    // Renders at 192 x 128 over the coordinate picture and answers the output.
    std::optional<platform::Image> render(const std::string& arguments) {
        const fs::path out = homePath() / ("out" + std::to_string(++runs_) + ".png");
        const ToolRun run = runVantorRender("render --in coordinates --size 192x128 --seed 3 --out '" + out.string() +
                                                "' " + arguments,
                                            ToolErrors::Captured);
        EXPECT_EQ(run.status, 0) << run.output;
        return platform::ImageCodec::decodeFile(out);
    }
    // The mean largest channel difference over a box (pixels from the top left).
    static double difference(const platform::Image& a, const platform::Image& b, int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                int most = 0;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]));
                sum += most;
            }
        return sum / (w * h);
    }
    int runs_ = 0;
};

TEST_F(SliceEffectsToolTest, APickStepsThePiesCountInsideThePieAndLeavesTheCorners) {
    const auto six = render("--effect PieSectionsEffect --time 0.5");
    const auto eight = render("--effect PieSectionsEffect --time 0.5 --pick 0");
    ASSERT_TRUE(six && eight);
    EXPECT_GT(difference(*six, *eight, 66, 34, 60, 60), 10) << "the pie's pieces";
    EXPECT_LT(difference(*six, *eight, 0, 0, 20, 20), 1) << "a corner outside the pie";
}

TEST_F(SliceEffectsToolTest, APickStepsTheBordersMotionAndTheInsideStays) {
    const auto sliding = render("--effect TiledBorderEffect --time 0.5");
    const auto colours = render("--effect TiledBorderEffect --time 0.5 --pick 5");  // "justColors": standing
    const auto still = render("--effect TiledBorderEffect --time 0");
    ASSERT_TRUE(sliding && colours && still);
    EXPECT_GT(difference(*sliding, *colours, 0, 108, 192, 20), 5) << "the bottom row has slid";
    EXPECT_LT(difference(*still, *colours, 0, 108, 192, 20), 1) << "standing, it stays where it started";
    EXPECT_LT(difference(*sliding, *colours, 60, 40, 72, 48), 1) << "the inside";
}

TEST_F(SliceEffectsToolTest, TheBordersTilesShowTheFirstStoredPicture) {
    const fs::path red = homePath() / "red.png";
    testpictures::write(red, *platform::ImageCodec::encodePng(
                                 testpictures::make(64, 48, [](int, int) { return testpictures::Rgba{230, 10, 10, 255}; })));
    ASSERT_EQ(runVantorRender("store add images '" + red.string() + "'", ToolErrors::Captured).status, 0);
    const auto border = render("--effect TiledBorderEffect --time 0");
    ASSERT_TRUE(border);
    // The middle of the bottom left tile (0.4 units of the 2-unit height: 25.6 pixels).
    const std::uint8_t* p = border->pixel(13, 128 - 13);
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 40);
    EXPECT_LT(p[2], 40);
}

TEST_F(SliceEffectsToolTest, APickPastTheStripsEndIsRefused) {
    const ToolRun run = runVantorRender("render --effect PieSectionsEffect --in coordinates --size 96x64 --pick 9 --out '" +
                                            (homePath() / "out.png").string() + "'",
                                        ToolErrors::Captured);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("pick 9 at 0 s: the strip has items 0 to 3"), std::string::npos) << run.output;
}

} // namespace
