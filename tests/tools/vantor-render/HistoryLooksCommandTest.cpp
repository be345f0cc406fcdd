#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/StateValues.h"

namespace fs = std::filesystem;

namespace {

constexpr int width = 320, height = 180;
constexpr int ground = 40, bright = 255;
// Where the white square of picture i of a sequence stands: one place further right each picture.
constexpr int squareY = 90, squareHalf = 20;
int squareX(int i, int count) { return width * (i + 1) / (count + 1); }

using Colour = std::array<double, 3>;

// A white square on dark grey, moving right one place a picture: a source with motion.
platform::Image squareAt(int i, int count) {
    return testpictures::make(width, height, [=](int x, int y) {
        const bool inside = std::abs(x - squareX(i, count)) < squareHalf && std::abs(y - squareY) < squareHalf;
        const std::uint8_t v = inside ? bright : ground;
        return testpictures::Rgba{v, v, v, 255};
    });
}

// The mean colour of the 11 x 11 pixels around (x, y).
Colour meanAround(const platform::Image& picture, int x, int y) {
    Colour sum{};
    int n = 0;
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx, ++n)
            for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += picture.pixel(x + dx, y + dy)[c];
    for (double& v : sum) v /= n;
    return sum;
}

void expectColourNear(const Colour& shown, const Colour& expected, double tolerance, const std::string& what) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], expected[c], tolerance) << what << ", channel " << c;
}

std::vector<std::string> stateLines(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("state ", 0) == 0) found.push_back(line);
    return found;
}

class HistoryLooksCommandTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }

    // A sequence of `count` pictures, as --in options.
    std::string sequence(int count) const {
        std::string options;
        for (int i = 0; i < count; ++i) {
            const fs::path file = homePath() / ("square" + std::to_string(count) + "-" + std::to_string(i) + ".png");
            if (!fs::exists(file)) testpictures::write(file, *platform::ImageCodec::encodePng(squareAt(i, count)));
            options += " --in '" + file.string() + "'";
        }
        return options;
    }

    // The tool's picture for these options; `printed` gets what it printed.
    platform::Image render(const std::string& options, const std::string& name, std::string* printed = nullptr) const {
        const fs::path out = homePath() / (name + ".png");
        const ToolRun result = runVantorRender("render" + options + " --out '" + out.string() + "'",
                                               printed ? ToolErrors::Discarded : ToolErrors::Captured);
        EXPECT_EQ(result.status, 0) << result.output;
        if (printed) *printed = result.output;
        const auto picture = platform::ImageCodec::decodeFile(out);
        EXPECT_TRUE(picture && picture->width == width && picture->height == height) << name;
        return picture ? *picture : platform::Image::blank(width, height);
    }
};

// The share of a trail the frames of a three-picture sequence have after `passes` passes: the
// first frame fills the history, each later one mixes in at the trail's weight.
std::array<double, 3> trailShares(int passes, double weight) {
    std::array<double, 3> shares{};
    for (int pass = 0; pass < passes; ++pass) {
        const double own = pass == 0 ? 1 : weight;
        shares[std::size_t(pass % 3)] += own * std::pow(1 - weight, passes - 1 - pass);
    }
    return shares;
}

// As a new user would, from a picture sequence: the motion blur's trail holds each place the square
// has been, by how long ago and how often it was there, over an unchanged ground; with a second
// effect layered, that effect draws over the trail's picture.
TEST_F(HistoryLooksCommandTest, ATrailFromAPictureSequenceAndASecondEffectDrawnOnIt) {
    constexpr double weight = 0.135;
    constexpr int passes = 9;
    const std::string moving = sequence(3) + " --frames " + std::to_string(passes);
    const platform::Image trail = render(" --effect MotionBlurEffect" + moving, "trail");
    const auto shares = trailShares(passes, weight);
    for (int i = 0; i < 3; ++i) {
        const double level = ground + shares[std::size_t(i)] * (bright - ground);
        expectColourNear(meanAround(trail, squareX(i, 3), squareY), {level, level, level}, 3,
                         "place " + std::to_string(i));
    }
    expectColourNear(meanAround(trail, 10, 10), {ground, ground, ground}, 1, "ground");

    // The layered second effect draws on the trail's picture: as Thermal draws over that picture.
    const platform::Image layered = render(" --effect MotionBlurEffect --second ThermalEffect" + moving, "layered");
    const platform::Image thermalOfTrail =
        render(" --effect ThermalEffect --frames 3 --in '" + (homePath() / "trail.png").string() + "'", "thermal");
    for (int i = 0; i < 3; ++i) {
        const std::string place = "place " + std::to_string(i);
        const Colour shown = meanAround(layered, squareX(i, 3), squareY);
        expectColourNear(shown, meanAround(thermalOfTrail, squareX(i, 3), squareY), 3, place);
        const Colour plain = meanAround(trail, squareX(i, 3), squareY);
        EXPECT_GT(std::abs(shown[0] - plain[0]) + std::abs(shown[1] - plain[1]) + std::abs(shown[2] - plain[2]), 100)
            << place;
    }
    expectColourNear(meanAround(layered, 10, 10), meanAround(thermalOfTrail, 10, 10), 3, "ground");
}

// As a new user would: a drag paints a red stroke along its path, with round ends, over a light
// picture; the rest of the picture is as without the drag.
TEST_F(HistoryLooksCommandTest, ADragPaintsAStrokeAlongItsPath) {
    const fs::path light = homePath() / "light.png";
    testpictures::write(light, *platform::ImageCodec::encodePng(testpictures::make(width, height, [](int, int) {
        return testpictures::Rgba{200, 200, 200, 255};
    })));
    const std::string options = " --effect PaintEffect --time 1 --in '" + light.string() + "'";
    const platform::Image plain = render(options, "unpainted");
    std::string printed;
    const platform::Image painted = render(options + " --input '0.1 drag 40 90 280 90 0.5' --input '0.9 state'",
                                           "painted", &printed);
    EXPECT_EQ(stateLines(printed), std::vector<std::string>{"state t=0.9 effect=PaintEffect child=12 brush=0.1 red=1 "
                                                            "green=0 blue=0 alpha=1"});
    int strays = 0, unpaintedOnThePath = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = painted.pixel(x, y);
            const std::uint8_t* q = plain.pixel(x, y);
            const bool red = p[0] > 180 && p[1] < 40 && p[2] < 40;
            const bool unchanged = std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 3;
            // The stroke's middle, and what lies well clear of the stroke and its round ends.
            const double along = std::clamp(x, 40, 280), off = std::hypot(x - along, y - 90);
            if (off <= 4 && !red) ++unpaintedOnThePath;
            if (off >= 16 && !unchanged) ++strays;
        }
    EXPECT_EQ(unpaintedOnThePath, 0);
    EXPECT_EQ(strays, 0);
    // As wide all along, with round ends: past an end the stroke reaches as far along its axis as
    // it is wide, and less off it.
    const auto redAt = [&](int x, int y) { return painted.pixel(x, y)[0] > 180 && painted.pixel(x, y)[1] < 40; };
    int half = 0;
    while (redAt(160, 90 - half - 1)) ++half;
    ASSERT_GE(half, 4);
    for (int x : {60, 160, 260}) {
        EXPECT_TRUE(redAt(x, 90 - (half - 1)) && redAt(x, 90 + (half - 1))) << x;
        EXPECT_FALSE(redAt(x, 90 - (half + 2)) || redAt(x, 90 + (half + 2))) << x;
    }
    for (int end : {40, 280}) {
        const int outward = end == 40 ? -1 : 1;
        EXPECT_TRUE(redAt(end + outward * (half - 1), 90)) << end;
        // At 45 degrees from the end the round end stays inside its circle; a square end would not.
        const int diagonal = int(half * 0.85);
        EXPECT_FALSE(redAt(end + outward * diagonal, 90 - diagonal)) << end;
    }
}

// As a new user would, from a picture sequence: the time-lapse takes a frame every 0.2 s of the
// scene clock (every seventh pass at 30 a second, so the frames show every seventh picture of the
// sequence) and plays them back in the order taken, one a pass: each shot shows one stored frame
// whole, the one its state line names, never the live picture.
TEST_F(HistoryLooksCommandTest, ATimeLapsePlaysBackTheFramesItTookInOrder) {
    constexpr int count = 4, first = 40, last = 60;
    std::string options = " --effect TimeLapseEffect --time 2" + sequence(count);
    for (int pass = first; pass <= last; ++pass) {
        std::ostringstream at;
        at << (pass - 0.01) / 30;
        options += " --input '" + at.str() + " shot " + (homePath() / ("pass" + std::to_string(pass) + ".png")).string() +
                   "' --input '" + at.str() + " state'";
    }
    std::string printed;
    render(options, "time-lapse", &printed);
    const auto states = stateLines(printed);
    ASSERT_EQ(states.size(), std::size_t(last - first + 1));
    EXPECT_NE(states.back().find(" frames=9 "), std::string::npos) << states.back();
    int livePictures = 0;
    for (int pass = first; pass <= last; ++pass) {
        const std::string& state = states[std::size_t(pass - first)];
        SCOPED_TRACE(state);
        const auto shot = platform::ImageCodec::decodeFile(homePath() / ("pass" + std::to_string(pass) + ".png"));
        ASSERT_TRUE(shot);
        std::vector<int> lit;
        for (int i = 0; i < count; ++i) {
            const double level = meanAround(*shot, squareX(i, count), squareY)[1];
            if (level > bright - 12) lit.push_back(i);
            else EXPECT_NEAR(level, ground, 12) << "place " << i;
        }
        ASSERT_EQ(lit.size(), 1u);
        // The counter has moved on past the frame shown, except where the loop starts over.
        const int counter = std::stoi(state.substr(state.find(" shown=") + 7));
        const int frame = std::max(counter - 1, 0);
        EXPECT_EQ(lit.front(), 7 * frame % count) << "frame " << frame;
        livePictures += lit.front() == pass % count;
    }
    EXPECT_LT(livePictures, (last - first + 1) / 2);
}

} // namespace

namespace {

// As a user would, with two fingers: spreading them on the trail shortens it (a lighter weight for
// the newest frame), pinching lengthens it, and the strobe's phases lengthen with a spread; however
// far the fingers go, the values stay within their limits.
TEST_F(HistoryLooksCommandTest, PinchesSetTheTrailWeightAndTheStrobeDurationWithinTheirLimits) {
    struct Case {
        const char* effect;
        const char* key;
        double lowest, highest;
        int growsWithASpread; // +1 or -1
    };
    for (const Case c : {Case{"MotionBlurEffect", "weight", 0.04, 0.25, -1},
                         Case{"WangChungEffect", "duration", 0.04, 0.25, +1}}) {
        SCOPED_TRACE(c.effect);
        std::string printed;
        render(std::string(" --effect ") + c.effect + " --size " + std::to_string(width) + "x" +
                   std::to_string(height) + " --time 2 --input '0.1 state' --input '0.2 pinch 1.3' --input '0.3 state'"
                   " --input '0.4 pinch 0.5' --input '0.5 pinch 0.5' --input '0.6 state'"
                   " --input '0.7 pinch 3' --input '0.8 pinch 3' --input '0.9 pinch 3' --input '1 state'",
               c.effect, &printed);
        const std::vector<double> values = stateValues(printed, c.key);
        ASSERT_EQ(values.size(), 4u) << printed;
        for (double value : values) {
            EXPECT_GE(value, c.lowest - 1e-6);
            EXPECT_LE(value, c.highest + 1e-6);
        }
        EXPECT_GT(c.growsWithASpread * (values[1] - values[0]), 0) << printed;
        EXPECT_LT(c.growsWithASpread * (values[2] - values[1]), 0) << printed;
        EXPECT_NEAR(values[3], c.growsWithASpread > 0 ? c.highest : c.lowest, 1e-6) << printed;
    }
}

} // namespace
