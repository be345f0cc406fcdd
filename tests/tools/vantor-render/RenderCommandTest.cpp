#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

ToolRun run(const std::string& arguments) { return runVantorRender(arguments, ToolErrors::Captured); }
// Standard output alone: what the tool printed for a caller to read.
ToolRun printed(const std::string& arguments) { return runVantorRender(arguments, ToolErrors::Discarded); }

platform::Image pattern() {
    platform::Image picture = platform::Image::blank(48, 32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 5);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = static_cast<std::uint8_t>((x + y) % 2 * 200);
            p[3] = 255;
        }
    return picture;
}

// Mean of the red, green and blue channels, and the mean difference of two pictures of one size.
double meanColour(const platform::Image& picture) {
    double sum = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        if (i % 4 != 3) sum += picture.pixels[i];
    return sum / (double(picture.pixels.size()) * 3 / 4);
}

double meanDifference(const platform::Image& a, const platform::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / (double(a.pixels.size()) * 3 / 4);
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0) found.push_back(line);
    return found;
}

class RenderCommandTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        auto png = platform::ImageCodec::encodePng(pattern());
        ASSERT_TRUE(png);
        FILE* file = std::fopen(in.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fwrite(png->data(), 1, png->size(), file);
        std::fclose(file);
    }

    std::string files() const { return " --in '" + in.string() + "' --out '" + out.string() + "'"; }

    std::optional<platform::Image> drawn(const fs::path& file) const { return platform::ImageCodec::decodeFile(file); }

    const fs::path in = homePath() / "in.png";
    const fs::path out = homePath() / "out.png";
};

TEST_F(RenderCommandTest, NormalEffectReproducesThePicture) {
    const platform::Image picture = pattern();

    const ToolRun result = run("render --effect NormalEffect" + files());
    ASSERT_EQ(result.status, 0) << result.output;
    auto shown = drawn(out);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width, picture.width);
    ASSERT_EQ(shown->height, picture.height);
    int worst = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(picture.pixels[i]) - int(shown->pixels[i])));
    EXPECT_LE(worst, 1);
}

// Looks and frames drawn from a bundle picture change the picture, and do not paint it black.
TEST_F(RenderCommandTest, FileLooksAndFramesDrawTheirPictures) {
    const platform::Image picture = pattern();
    for (const char* look : {"--effect ColorMapEffectRedGroup",
                             "--effect NormalEffect --frame 'ImageFrame(frame-filmstrip.jpg)'",
                             "--effect NormalEffect --frame 'RedKeyFrame(frame-scrapbook.jpg)'"}) {
        SCOPED_TRACE(look);
        const ToolRun result = run(std::string("render ") + look + files());
        ASSERT_EQ(result.status, 0) << result.output;
        auto shown = drawn(out);
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->pixels.size(), picture.pixels.size());
        EXPECT_GT(meanDifference(*shown, picture), 8.0) << "drawn as the plain picture";
        EXPECT_GT(meanColour(*shown), 0.25 * meanColour(picture)) << "drawn (nearly) black";
    }
}

// Several pictures make a source with motion: each frame shows the next, round and round.
TEST_F(RenderCommandTest, SeveralPicturesShowOneAFrameInTurn) {
    const auto flat = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        platform::Image picture = platform::Image::blank(32, 16);
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4)
            std::copy_n(std::array<std::uint8_t, 4>{r, g, b, 255}.data(), 4, picture.pixels.data() + i);
        return picture;
    };
    const platform::Image pictures[] = {flat(200, 20, 20), flat(20, 200, 20), flat(20, 20, 200)};
    std::string ins;
    for (int i = 0; i < 3; ++i) {
        const fs::path file = homePath() / ("flat" + std::to_string(i) + ".png");
        FILE* f = std::fopen(file.c_str(), "wb");
        const auto png = platform::ImageCodec::encodePng(pictures[i]);
        std::fwrite(png->data(), 1, png->size(), f);
        std::fclose(f);
        ins += " --in '" + file.string() + "'";
    }
    for (int frames = 1; frames <= 4; ++frames) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(run("render --frames " + std::to_string(frames) + ins + " --out '" + out.string() + "'").status, 0);
        const auto shown = drawn(out);
        ASSERT_TRUE(shown);
        EXPECT_LT(meanDifference(*shown, pictures[(frames - 1) % 3]), 2.0);
    }
}

// The random generator starts from the seed: a run gives the same picture every time, another seed
// another picture.
TEST_F(RenderCommandTest, TheSeedMakesARunRepeatable) {
    const auto randomLook = [&](int seed) {
        const fs::path file = homePath() / ("seed" + std::to_string(seed) + ".png");
        EXPECT_EQ(run("render --effect HalvricRandomEffect --time 0.5 --seed " + std::to_string(seed) +
                      " --in '" + in.string() + "' --out '" + file.string() + "'")
                      .status,
                  0);
        return platform::ImageCodec::readFile(file).value_or(std::vector<std::uint8_t>{});
    };
    const auto first = randomLook(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(randomLook(1), first);
    EXPECT_NE(randomLook(2), first);
}

// A pick on the variant strip is a tap that the strip takes, as a click on it in the window: the
// group then shows the picked child, as one opened at that child does; a state line says so.
TEST_F(RenderCommandTest, APickOnTheStripShowsThatChildAsOpeningAtItDoes) {
    const std::string size = " --size 320x200";
    const ToolRun picked = printed("render --effect ColorMapEffectRedGroup --pick 4 --input '1 state'" + size + files());
    ASSERT_EQ(picked.status, 0) << picked.output;
    EXPECT_EQ(linesStartingWith(picked.output, "state "),
              std::vector<std::string>{"state t=1 effect=ColorMapEffectRedGroup child=4"});
    const auto afterPick = drawn(out);
    const fs::path opened = homePath() / "opened.png";
    ASSERT_EQ(run("render --effect ColorMapEffectRedGroup:4 --time 1" + size + " --in '" + in.string() + "' --out '" +
                  opened.string() + "'")
                  .status,
              0);
    const fs::path first = homePath() / "first.png";
    ASSERT_EQ(run("render --effect ColorMapEffectRedGroup:1 --time 1" + size + " --in '" + in.string() + "' --out '" +
                  first.string() + "'")
                  .status,
              0);
    ASSERT_TRUE(afterPick);
    EXPECT_LT(meanDifference(*afterPick, *drawn(opened)), 1.0);
    EXPECT_GT(meanDifference(*afterPick, *drawn(first)), 4.0) << "the pick changed nothing";
}

// Events play at their times in order whatever order they are given in: the shots at 0.2 s show
// the effect, the menu button at 0.3 s brings the grid back, and a state line at each time says
// what is shown then.
TEST_F(RenderCommandTest, InputEventsPlayAtTheirSceneTimes) {
    const fs::path shot = homePath() / "shot.jpg";
    const fs::path script = homePath() / "events.txt";
    std::ofstream(script) << "# what happens\n0.2 shot " << shot.string() << "\n0.2 state\n\n0.3 menu\n";
    const ToolRun result = printed("render --effect ThermalEffect --time 1 --input '0.5 state' --script '" +
                                   script.string() + "' --input '0 state'" + files());
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(linesStartingWith(result.output, "state "),
              (std::vector<std::string>{"state t=0 effect=ThermalEffect child=1",
                                        "state t=0.2 effect=ThermalEffect child=1", "state t=0.5 scene=MenuScene"}));
    const auto bytes = platform::ImageCodec::readFile(shot);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(platform::ImageCodec::detectFormat(*bytes), platform::ImageFormat::Jpeg);
    const auto thermal = platform::ImageCodec::decode(*bytes);
    ASSERT_TRUE(thermal);
    EXPECT_GT(meanDifference(*thermal, pattern()), 8.0) << "the shot is not the thermal look";
}

// The menu cell and the strip item are the effect drawn as the grid and the strip draw it: small,
// and still the effect's picture.
TEST_F(RenderCommandTest, MenuViewsDrawTheEffectAsItsCellOrItem) {
    struct Case {
        const char* options;
        int widest, tallest;
    };
    for (const Case& c : {Case{"--effect NormalEffect --menu", 320, 200}, Case{"--effect ThermalEffect:2 --menu strip", 60, 40}}) {
        SCOPED_TRACE(c.options);
        const ToolRun result = run(std::string("render --size 1280x800 ") + c.options + files());
        ASSERT_EQ(result.status, 0) << result.output;
        const auto part = drawn(out);
        ASSERT_TRUE(part);
        EXPECT_GT(part->width, 20);
        EXPECT_LE(part->width, c.widest);
        EXPECT_LE(part->height, c.tallest);
        EXPECT_GT(meanColour(*part), 0.25 * meanColour(pattern())) << "drawn (nearly) black";
    }
}

} // namespace
