#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/StateValues.h"

// The displacement-map effects from the tool: the fractal's state line and its drag, every class
// drawn by name, and bad input refused with a clear message and no picture.

namespace fs = std::filesystem;

namespace {

class DisplacementMapInputTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }
    ToolRun render(const std::string& arguments) {
        return runVantorRender("render --size 96x64 --out '" + out.string() + "' " + arguments, ToolErrors::Captured);
    }
    const fs::path out = homePath() / "out.png";
};

TEST_F(DisplacementMapInputTest, TheFractalReportsItsPlaneAndItsBuilds) {
    const ToolRun run = render("--effect FractalEffect:4 --time 0.5 --input '0.1 state' --input '0.4 state'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stateValues(run.output, "zoom"), (std::vector<double>{2.8, 2.8}));
    // Built once for the view; a still plane builds no more.
    EXPECT_EQ(stateValues(run.output, "builds"), (std::vector<double>{1, 1}));
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(DisplacementMapInputTest, ADragCarriesThePlaneAlongAndRebuildsItsMap) {
    // Across the middle of the effect's area, left to right, lifted at 0.5 s; the view is wide
    // enough that the main bar at its right edge leaves the effect most of it.
    const ToolRun run = runVantorRender("render --size 400x240 --out '" + out.string() +
                                            "' --effect FractalEffect:4 --time 1 --input '0.1 state' "
                                            "--input '0.2 drag 60 120 200 120 0.3' --input '0.35 state' "
                                            "--input '0.9 state'",
                                        ToolErrors::Captured);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(stateValues(run.output, "dragging"), (std::vector<double>{0, 1, 0})) << run.output;
    // The plane moves with the finger: its centre goes the other way, along x alone.
    const std::vector<double> x = stateValues(run.output, "centerX");
    ASSERT_EQ(x.size(), 3u);
    EXPECT_EQ(x[0], 0);
    EXPECT_LT(x[1], 0);
    EXPECT_LT(x[2], x[1]);
    EXPECT_EQ(stateValues(run.output, "centerY"), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(stateValues(run.output, "zoom"), (std::vector<double>{2.8, 2.8, 2.8}));
    // A moved plane is stale: the map is built again while it moves.
    const std::vector<double> builds = stateValues(run.output, "builds");
    ASSERT_EQ(builds.size(), 3u);
    EXPECT_GT(builds[1], builds[0]);
}

TEST_F(DisplacementMapInputTest, EveryClassDrawsByNameTheUnlistedToo) {
    for (const char* name : {"TiledStrokesEffect", "TiledNoiseEffect", "TiledSpiralEffect", "TiledSwirlEffect",
                             "TiledRotateEffect", "TiledDotsEffect:1", "TiledDisplacementSquaresEffect",
                             "FractalEffect:23", "NoisePickEffect", "RectFlowEffect", "VoronoiMosaicEffect",
                             "VoronoiGlassEffect"}) {
        fs::remove(out);
        const ToolRun run = render(std::string("--effect ") + name + " --frames 3");
        EXPECT_EQ(run.status, 0) << name << ": " << run.output;
        EXPECT_TRUE(fs::exists(out)) << name;
    }
}

TEST_F(DisplacementMapInputTest, BadInputIsRefusedWithAClearMessageAndNoPicture) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case& c : {Case{"--effect FractalEffect:24", "FractalEffect has children 0 to 23, so no child 24"},
                          Case{"--effect NoisePickEffect:1", "NoisePickEffect has no children"},
                          Case{"--effect FractalEffect --input '0 drag 1 2 3'", "drag takes X1 Y1 X2 Y2 SECONDS"}}) {
        fs::remove(out);
        const ToolRun run = render(c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << ": " << run.output;
        EXPECT_FALSE(fs::exists(out)) << c.arguments;
    }
}

} // namespace
