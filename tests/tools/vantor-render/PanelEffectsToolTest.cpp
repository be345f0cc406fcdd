/*
 * Renders panel effects through the vantor-render tool and checks them in two ways: by counting
 * coloured pixels in the output picture, and by comparing the state lines that a scripted run
 * prints. The star test first fills the images store of the temporary home and then renders, so
 * that stored and live pictures can appear together. The last test looks at the exit status and
 * message of a refused command.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

// The panel effects from the tool as a user drives them: stored pictures on the flying stars, a
// tapped panel that stays where it was stopped, and a variant that does not exist.

namespace fs = std::filesystem;

namespace {

class PanelEffectsToolTest : public TempHomeTest {
protected:
    fs::path writeFlat(const std::string& name, testpictures::Rgba colour, int width, int height) {
        const fs::path path = homePath() / name;
        const auto png = platform::ImageCodec::encodePng(testpictures::make(width, height, [&](int, int) { return colour; }));
        testpictures::write(path, *png);
        return path;
    }
    // The state lines a run printed.
    static std::vector<std::string> stateLines(const std::string& output) {
        // Keeps the text from " effect=" onwards and drops what stands before it, so states
        // printed at different moments can be compared as whole strings. A state line without that
        // field would make substr throw.
        std::vector<std::string> lines;
        std::istringstream rows(output);
        for (std::string row; std::getline(rows, row);)
            if (row.rfind("state ", 0) == 0) lines.push_back(row.substr(row.find(" effect=")));
        return lines;
    }
};

// Counts the pixels that pass the test, or returns -1 when the file does not decode, so a missing
// picture fails a lower limit instead of looking like a count of zero.
int pixelsWhere(const fs::path& file, const std::function<bool(const std::uint8_t*)>& test) {
    const auto picture = platform::ImageCodec::decodeFile(file);
    if (!picture) return -1;
    int count = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) count += test(picture->pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// Two pictures come from the store, one wide and one tall, and the green one is passed with --in,
// so each colour tells where a panel's picture came from.
TEST_F(PanelEffectsToolTest, FlyingStarsShowBothStoredPicturesAndTheLiveOne) {
    const fs::path red = writeFlat("red.png", {230, 10, 10, 255}, 48, 32);
    const fs::path blue = writeFlat("blue.png", {10, 10, 230, 255}, 32, 48);
    const fs::path green = writeFlat("green.png", {10, 200, 10, 255}, 96, 54);
    ASSERT_EQ(runVantorRender("store add images '" + red.string() + "'", ToolErrors::Captured).status, 0);
    ASSERT_EQ(runVantorRender("store add images '" + blue.string() + "'", ToolErrors::Captured).status, 0);
    const fs::path out = homePath() / "stars.png";
    const ToolRun run = runVantorRender("render --effect FlyingPanels2Effect:1 --time 3 --size 320x180 --in '" +
                                            green.string() + "' --out '" + out.string() + "'",
                                        ToolErrors::Captured);
    ASSERT_EQ(run.status, 0) << run.output;
    // Each test wants one channel above 150 and the other two below 60. No pixel can pass two of
    // them, so the three counts can be added without counting a pixel twice.
    const int reds = pixelsWhere(out, [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; });
    const int blues = pixelsWhere(out, [](const std::uint8_t* p) { return p[2] > 150 && p[0] < 60 && p[1] < 60; });
    const int greens = pixelsWhere(out, [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 60 && p[2] < 60; });
    EXPECT_GT(reds, 20);
    EXPECT_GT(blues, 20);
    EXPECT_GT(greens, 20);
    // Stars over a dark sky, never a picture filling the view.
    EXPECT_LT(reds + blues + greens, 320 * 180 / 2);
}

TEST_F(PanelEffectsToolTest, ATappedPanelStaysWhereItWasStopped) {
    const fs::path out = homePath() / "tapped.png";
    // The tap lands on the centre of the 320x180 view at time 0, and the fixed seed keeps the
    // panel layout the same from run to run. The states are read at 0.1 and at 2 seconds, leaving
    // time for a panel that still moved to show it.
    const ToolRun run = runVantorRender("render --effect FlyingPanelsEffect --seed 1 --size 320x180 --time 2"
                                        " --input '0 tap 160 90' --input '0.1 state' --input '2 state' --out '" +
                                            out.string() + "'",
                                        ToolErrors::Discarded);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = stateLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_NE(lines[0].find("selected=1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("speed=0"), std::string::npos) << lines[0];
    // Equality covers everything printed after the time, not just the selection and the speed.
    EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(PanelEffectsToolTest, AVariantBeyondTheGroupIsRefused) {
    const ToolRun run = runVantorRender("render --effect FlyingPanels2Effect:18 --time 1 --out '" +
                                            (homePath() / "none.png").string() + "'",
                                        ToolErrors::Captured);
    // Children count from 0, so 18 is the first number past the end of a group of eighteen. The
    // message has to name the valid range as well as the rejected child.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("FlyingPanels2Effect has children 0 to 17, so no child 18"), std::string::npos)
        << run.output;
}
