#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/StateValues.h"

// The displacement-map effects from the tool: the fractal's state line, every class drawn by name,
// and bad input refused with a clear message and no picture.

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
