#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

ToolRun run(const std::string& arguments) { return runVantorRender(arguments, ToolErrors::Captured); }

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

class EffectCommandsTest : public TempHomeTest {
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

    const fs::path in = homePath() / "in.png";
    const fs::path out = homePath() / "out.png";
};

TEST_F(EffectCommandsTest, NormalEffectReproducesThePicture) {
    const platform::Image picture = pattern();

    const ToolRun result = run("--effect NormalEffect --in '" + in.string() + "' --out '" + out.string() + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    auto drawn = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->width, picture.width);
    ASSERT_EQ(drawn->height, picture.height);
    int worst = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(picture.pixels[i]) - int(drawn->pixels[i])));
    EXPECT_LE(worst, 1);
}

// Looks and frames drawn from a bundle picture change the picture, and do not paint it black.
TEST_F(EffectCommandsTest, FileLooksAndFramesDrawTheirPictures) {
    const platform::Image picture = pattern();
    for (const char* look : {"--effect ColorMapEffectRedGroup",
                             "--effect NormalEffect --frame 'ImageFrame(frame-filmstrip.jpg)'",
                             "--effect NormalEffect --frame 'RedKeyFrame(frame-scrapbook.jpg)'"}) {
        SCOPED_TRACE(look);
        const ToolRun result = run(std::string(look) + " --in '" + in.string() + "' --out '" + out.string() + "'");
        ASSERT_EQ(result.status, 0) << result.output;
        auto drawn = platform::ImageCodec::decodeFile(out);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->pixels.size(), picture.pixels.size());
        EXPECT_GT(meanDifference(*drawn, picture), 8.0) << "drawn as the plain picture";
        EXPECT_GT(meanColour(*drawn), 0.25 * meanColour(picture)) << "drawn (nearly) black";
    }
}

// A colour adjustment draws every pass through a scratch texture; a hundred passes keep as many
// GL textures as the first.
TEST_F(EffectCommandsTest, StagedPassesLeaveNoTexturesBehind) {
    const ToolRun result = run("--bench NormalEffect --mods brightness=0.6 --frames 100 --size 64x48 --in '" +
                               in.string() + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(result.output, counts,
                                  std::regex("GL textures ([0-9]+) after the first pass, ([0-9]+) after the last")))
        << result.output;
    EXPECT_GT(std::stoi(counts[1]), 0);
    EXPECT_EQ(counts[1], counts[2]);
}

TEST_F(EffectCommandsTest, ListNamesTheEffectClasses) {
    const ToolRun result = run("--list");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("NormalEffect\n"), std::string::npos);
    EXPECT_NE(result.output.find("StandardEffect\n"), std::string::npos);
}

TEST_F(EffectCommandsTest, RefusesWhatItCannotDraw) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--effect NoSuchEffect", 1, "no effect named NoSuchEffect"},
        {"--effect NormalEffect --size 0x5", 2, "bad value for --size"},
        {"--effect NormalEffect --mods glow=1", 1, "unknown adjustment glow"},
        {"--effect NormalEffect --child 2", 1, "has no child 2"},
        {"--effect NormalEffect --frames 0", 2, "bad value for --frames"},
    };
    const std::string files = " --in '" + in.string() + "' --out '" + out.string() + "'";
    for (const Case& c : cases) {
        const ToolRun result = run(c.arguments + files);
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(out));
    }
    const ToolRun missing = run("--effect NormalEffect --in /nonexistent.png --out '" + out.string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot read /nonexistent.png"), std::string::npos) << missing.output;
}

} // namespace
