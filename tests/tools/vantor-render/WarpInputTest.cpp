/*
 * Runs the render tool on scripted touches and judges it by its exit status, the numbers in its
 * state lines and the picture files it leaves. A test hands its options to render(), which sends
 * the picture to the fixture's out path and returns the status with the printed text.
 * stateValues() then pulls one key out of that text in printing order, so index 1 belongs to the
 * second state event asked for. Positions in the state lines are measured from the middle of the
 * picture, y upwards, with half the height as 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/StateValues.h"

// The shader, spring and 3D warps from the tool: the scene clock runs the tunnel, taps reach the
// tunnel and the black hole and raw fingers the rain and the sheet through the input grammar,
// every class draws by name, and bad input is refused with a clear message and no picture.

namespace fs = std::filesystem;

namespace {

class WarpInputTest : public TempHomeTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so a build without the tool reports
    // skipped tests and not failed ones.
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }
    // The arguments land on the command line as they are, so a value with spaces has to bring its
    // own quotes, as the --input events do. Error text is captured into the output too, where the
    // refusal test looks for it.
    ToolRun render(const std::string& arguments, const std::string& size = "96x64") {
        return runVantorRender("render --size " + size + " --out '" + out.string() + "' " + arguments,
                               ToolErrors::Captured);
    }
    const fs::path out = homePath() / "out.png";
};

// The expected speeds fit a gain of 1 a second up to the touch at 2 s and a loss of 1 a second
// after it: 2 - 0.5 = 1.5 at 2.5 s, 2 - 1 = 1 at 3 s. The last state event stands before the lift
// at the same time, so slowing is still 1 there.
TEST_F(WarpInputTest, TheSceneClockSpeedsTheTunnelUpAndAHeldFingerSlowsIt) {
    const ToolRun run = render("--effect TunnelEffect --time 3 --input '1 state' --input '2 touch 1 10 10' "
                               "--input '2.5 state' --input '3 state' --input '3 up 1'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<double> speeds = stateValues(run.output, "speed");
    // The size is asserted, not just expected, because the lines below index the vector.
    ASSERT_EQ(speeds.size(), 3u) << run.output;
    EXPECT_NEAR(speeds[0], 1, 1e-3);
    EXPECT_NEAR(speeds[1], 1.5, 1e-3);
    EXPECT_NEAR(speeds[2], 1, 1e-3);
    EXPECT_EQ(stateValues(run.output, "slowing"), (std::vector<double>{0, 1, 1}));
    EXPECT_TRUE(fs::exists(out));
}

// The tap lies 24 pixels right of the middle (48, 32) and 16 above it; divided by the half height
// of 32 that is 0.75 and 0.5. Both are exact in binary, so plain equality will do.
TEST_F(WarpInputTest, ATapMovesTheBlackHoleUnderTheFinger) {
    // Output pixel (72, 16) of 96 × 64 is effect point (0.75, 0.5).
    const ToolRun run = render("--effect BlackHoleEffect --time 0.5 --input '0.2 tap 72 16' --input '0.3 state'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stateValues(run.output, "holeX"), std::vector<double>{0.75});
    EXPECT_EQ(stateValues(run.output, "holeY"), std::vector<double>{0.5});
}

TEST_F(WarpInputTest, EachFingerDownDropsARainRingWhereItLandsAndStopsTheRain) {
    // Output pixel (60, 60) of 180 × 180 is rain point (-1/3, 1/3), (150, 40) is (2/3, 5/9).
    const ToolRun run = render("--effect RainEffect --time 0.6 --input '0.1 state' --input '0.3 touch 1 60 60' "
                               "--input '0.31 state' --input '0.4 up 1' --input '0.4 touch 2 150 40' "
                               "--input '0.45 state' --input '0.5 up 2'",
                               "180x180");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stateValues(run.output, "raining"), (std::vector<double>{1, 0, 0}));
    // A drop of the rain's own between two of the state events, or a second ring from one finger,
    // would raise next by more than 1.
    const std::vector<double> slots = stateValues(run.output, "next");
    ASSERT_EQ(slots.size(), 3u) << run.output;
    EXPECT_EQ(slots[1], slots[0] + 1);
    EXPECT_EQ(slots[2], slots[1] + 1);
    const std::vector<double> xs = stateValues(run.output, "lastX"), ys = stateValues(run.output, "lastY");
    ASSERT_EQ(xs.size(), 3u) << run.output;
    ASSERT_EQ(ys.size(), 3u) << run.output;
    EXPECT_NEAR(xs[1], -1.0 / 3, 1e-4);
    EXPECT_NEAR(ys[1], 1.0 / 3, 1e-4);
    EXPECT_NEAR(xs[2], 2.0 / 3, 1e-4);
    EXPECT_NEAR(ys[2], 5.0 / 9, 1e-4);
}

TEST_F(WarpInputTest, AFingerPullsTheSheetAndLiftedLetsItSpringBack) {
    // On 180 × 180 the sheet's points lie 20 pixels apart: (60, 60) is one of them. Moved less
    // than a cell, the held point shows its own place of the coordinate picture under the finger;
    // let go, the sheet comes to rest showing the picture unchanged there.
    const fs::path held = homePath() / "held.png";
    // The shot at 0.9 s catches the sheet with the finger still down; out gets the picture at 4 s,
    // three seconds after the lift. The path of the shot sits inside the quotes already open
    // around its event.
    const ToolRun run = render("--effect DeformEffect --in coordinates --time 4 --input '0.05 touch 1 60 60' "
                               "--input '0.1 move 1 72 70' --input '0.5 state' --input '0.9 shot " +
                                   held.string() + "' --input '1 up 1' --input '4 state'",
                               "180x180");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stateValues(run.output, "fingers"), (std::vector<double>{1, 0}));
    EXPECT_EQ(stateValues(run.output, "auto"), (std::vector<double>{0, 0}));
    const auto pulled = platform::ImageCodec::decodeFile(held);
    const auto rest = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(pulled && rest);
    // The coordinate picture's red counts the columns, its green the rows from the bottom.
    auto near = [](testpictures::Rgba shown, int x, int y) {
        // Pixel (60, 60) gives red 85 and green 170, pixel (72, 70) gives 102 and 156. A tolerance
        // of 4 is less than three pixels, so the two places can't be mistaken for each other.
        const int red = x * 255 / 179, green = 255 - y * 255 / 179;
        return std::abs(shown.r - red) <= 4 && std::abs(shown.g - green) <= 4;
    };
    const testpictures::Rgba underFinger = testpictures::at(*pulled, 72, 70);
    EXPECT_TRUE(near(underFinger, 60, 60)) << int(underFinger.r) << "," << int(underFinger.g);
    // Far from the finger the sheet must stay put, so this pixel still shows its own place.
    const testpictures::Rgba corner = testpictures::at(*pulled, 10, 170);
    EXPECT_TRUE(near(corner, 10, 170)) << int(corner.r) << "," << int(corner.g);
    const testpictures::Rgba atRest = testpictures::at(*rest, 72, 70);
    EXPECT_TRUE(near(atRest, 72, 70)) << int(atRest.r) << "," << int(atRest.g);
}

TEST_F(WarpInputTest, EveryClassDrawsByNameTheUnlistedToo) {
    for (const char* name : {"WavyEffect:13", "MythbustersEffect", "RippleEffect", "RainEffect", "GlassTileEffect",
                             "SphereEffect", "TorvikEffect", "PolarPixelateEffect", "DeformEffect", "TwangEffect",
                             "DistortEffect", "VerticalDeformEffect", "TunnelEffect", "Tunnel2Effect:3",
                             "MarbleRollEffect", "BlackHoleEffect"}) {
        // Without this, the picture of the class before would satisfy the exists check.
        fs::remove(out);
        const ToolRun run = render(std::string("--effect ") + name + " --frames 3");
        EXPECT_EQ(run.status, 0) << name << ": " << run.output;
        EXPECT_TRUE(fs::exists(out)) << name;
    }
}

TEST_F(WarpInputTest, BadInputIsRefusedWithAClearMessageAndNoPicture) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Child 4 is one past the last, the nearest number that must be refused.
    for (const Case& c : {Case{"--effect Tunnel2Effect:4", "Tunnel2Effect has children 0 to 3, so no child 4"},
                          Case{"--effect MarbleRollEffect:1", "MarbleRollEffect has no children"},
                          Case{"--effect NoSuchWarpEffect", "no effect named NoSuchWarpEffect"},
                          Case{"--effect RainEffect --input '0 touch 1 5'", "touch takes ID X Y"},
                          Case{"--effect DeformEffect --input '0 move one 5 5'", "move"}}) {
        fs::remove(out);
        const ToolRun run = render(c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << ": " << run.output;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}

} // namespace
