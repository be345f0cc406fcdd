#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

class BenchCommandTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }
};

// A colour adjustment draws every pass through a scratch texture; a hundred passes keep as many
// GL textures as the first.
TEST_F(BenchCommandTest, StagedPassesLeaveNoTexturesBehind) {
    const fs::path in = homePath() / "in.png";
    testpictures::write(in, *platform::ImageCodec::encodePng(testpictures::quadrants(48, 32)));
    const ToolRun result = runVantorRender(
        "bench --effect NormalEffect --mods brightness=0.6 --frames 100 --size 64x48 --in '" + in.string() + "'",
        ToolErrors::Captured);
    ASSERT_EQ(result.status, 0) << result.output;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(result.output, counts,
                                  std::regex("GL textures ([0-9]+) after the first pass, ([0-9]+) after the last")))
        << result.output;
    EXPECT_GT(std::stoi(counts[1]), 0);
    EXPECT_EQ(counts[1], counts[2]);
}

// Any child of a group is measured, and never on fewer pairs than a median needs.
TEST_F(BenchCommandTest, MeasuresALaterChildOfAGroupOverAtLeastFiftyPairs) {
    const ToolRun result = runVantorRender("bench --effect ThermalEffect:3 --frames 2 --size 32x24", ToolErrors::Captured);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("ThermalEffect:3 32x24: "), std::string::npos) << result.output;
    EXPECT_TRUE(std::regex_search(result.output, std::regex(R"(ratio [0-9.e+-]+ \(min [0-9.e+-]+, max [0-9.e+-]+, 50 pairs\))")))
        << result.output;
}

} // namespace
