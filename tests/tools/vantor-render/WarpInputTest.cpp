#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/StateValues.h"

// The shader, spring and 3D warps from the tool: the scene clock runs the tunnel, taps reach the
// tunnel and the black hole through the input grammar, every class draws by name, and bad input
// is refused with a clear message and no picture.

namespace fs = std::filesystem;

namespace {

class WarpInputTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }
    ToolRun render(const std::string& arguments) {
        return runVantorRender("render --size 96x64 --out '" + out.string() + "' " + arguments, ToolErrors::Captured);
    }
    const fs::path out = homePath() / "out.png";
};

TEST_F(WarpInputTest, TheSceneClockSpeedsTheTunnelUpAndAHeldFingerSlowsIt) {
    const ToolRun run = render("--effect TunnelEffect --time 3 --input '1 state' --input '2 touch 1 10 10' "
                               "--input '2.5 state' --input '3 state' --input '3 up 1'");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<double> speeds = stateValues(run.output, "speed");
    ASSERT_EQ(speeds.size(), 3u) << run.output;
    EXPECT_NEAR(speeds[0], 1, 1e-3);
    EXPECT_NEAR(speeds[1], 1.5, 1e-3);
    EXPECT_NEAR(speeds[2], 1, 1e-3);
    EXPECT_EQ(stateValues(run.output, "slowing"), (std::vector<double>{0, 1, 1}));
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(WarpInputTest, ATapMovesTheBlackHoleUnderTheFinger) {
    // Output pixel (72, 16) of 96 × 64 is effect point (0.75, 0.5).
    const ToolRun run = render("--effect BlackHoleEffect --time 0.5 --input '0.2 tap 72 16' --input '0.3 state'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stateValues(run.output, "holeX"), std::vector<double>{0.75});
    EXPECT_EQ(stateValues(run.output, "holeY"), std::vector<double>{0.5});
}

TEST_F(WarpInputTest, EveryClassDrawsByNameTheUnlistedToo) {
    for (const char* name : {"WavyEffect:13", "MythbustersEffect", "RippleEffect", "RainEffect", "GlassTileEffect",
                             "SphereEffect", "TorvikEffect", "PolarPixelateEffect", "DeformEffect", "TwangEffect",
                             "DistortEffect", "VerticalDeformEffect", "TunnelEffect", "Tunnel2Effect:3",
                             "MarbleRollEffect", "BlackHoleEffect"}) {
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
