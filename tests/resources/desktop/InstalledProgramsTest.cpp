#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gl/Window.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A small outdoor picture: a sky darkening upwards, a sun, green ground with some texture.
platform::Image photo() {
    platform::Image picture = platform::Image::blank(96, 64);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            const bool sun = std::hypot(x - 70, y - 14) < 8;
            if (sun) {
                p[0] = 250, p[1] = 230, p[2] = 150;
            } else if (y < 40) {
                p[0] = std::uint8_t(90 + y * 2), p[1] = std::uint8_t(140 + y * 2), p[2] = 230;
            } else {
                p[0] = std::uint8_t(50 + (x * 7 + y * 13) % 30), p[1] = std::uint8_t(130 + (x * 5) % 40), p[2] = 60;
            }
            p[3] = 255;
        }
    return picture;
}

double meanLevel(const platform::Image& image) {
    double sum = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) sum += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
    return sum / (3.0 * image.width * image.height);
}

double meanDifference(const platform::Image& a, const platform::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
    return sum / (3.0 * a.width * a.height);
}

// `cmake --install` into a temporary prefix, which is then moved: the programs may rely only on
// where they lie, not on the prefix they were installed to, nor on the build folder (they are not
// in it, and the bundle's environment variable is unset).
class InstalledPrograms : public TempHomeTest {
protected:
    void SetUp() override {
        const fs::path staged = homePath() / "staged";
        const ToolRun install = runCommand(std::string("'") + VANTOR_CMAKE_COMMAND + "' --install '" + VANTOR_BUILD_DIR +
                                               "' --strip --prefix " + quoted(staged),
                                           ToolErrors::Captured);
        ASSERT_EQ(install.status, 0) << install.output;
        fs::rename(staged, prefix);
    }

    // Runs an installed program headless from the temporary folder, its error stream captured.
    ToolRun runInstalled(const std::string& program, const std::string& arguments) const {
        return runCommand("cd " + quoted(homePath()) + " && VANTOR_HEADLESS=1 timeout 120 " +
                              quoted(prefix / "bin" / program) + " " + arguments,
                          ToolErrors::Captured);
    }

    const fs::path prefix = homePath() / "moved";
    EnvironmentScope noBundleOverride{"VANTOR_RESOURCES", nullptr};
};

// One test, so that parallel test runs never install at the same time (the install notes what it
// wrote in the build folder).
TEST_F(InstalledPrograms, RunFromAMovedPrefixWithTheirOwnFiles) {
    const std::string id = platform::Window::applicationId;
    {
        SCOPED_TRACE("where a desktop looks");
        for (const fs::path& file : {fs::path("bin/vantor"), fs::path("bin/vantor-render"),
                                     fs::path("share/applications") / (id + ".desktop"),
                                     fs::path("share/metainfo") / (id + ".metainfo.xml"),
                                     fs::path("share/vantor/resources/map-kelvin.PNG")})
            EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const auto icon = platform::ImageCodec::decodeFile(prefix / "share/icons/hicolor" / folder / "apps" / (id + ".png"));
            ASSERT_TRUE(icon) << folder;
            EXPECT_EQ(icon->width, size);
            EXPECT_EQ(icon->height, size);
        }
        std::ifstream entry(prefix / "share/applications" / (id + ".desktop"));
        const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\nExec=vantor\n"), std::string::npos);
        EXPECT_NE(text.find("\nIcon=" + id + "\n"), std::string::npos);
    }
    {
        SCOPED_TRACE("the application");
        const ToolRun app = runInstalled("vantor", "--frames 3");
        EXPECT_EQ(app.status, 0) << app.output;
        EXPECT_NE(app.output.find("vantor: ready\n"), std::string::npos) << app.output;
        EXPECT_EQ(app.output.find("in the bundle"), std::string::npos) << "pictures missing:\n" << app.output;
    }
    {
        SCOPED_TRACE("the tool");
        const fs::path in = homePath() / "photo.png", out = homePath() / "x.png";
        const platform::Image original = photo();
        const auto png = platform::ImageCodec::encodePng(original);
        ASSERT_TRUE(png);
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        const ToolRun tool =
            runInstalled("vantor-render", "render --effect ColorMapEffectRedGroup --in " + quoted(in) + " --out " + quoted(out));
        ASSERT_EQ(tool.status, 0) << tool.output;
        const auto drawn = platform::ImageCodec::decodeFile(out);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->width, original.width);
        ASSERT_EQ(drawn->height, original.height);
        // The look is a lookup table in the bundle: black here means the table was never read.
        EXPECT_GT(meanLevel(*drawn), 20);
        EXPECT_GT(meanDifference(*drawn, original), 6);
    }
}

} // namespace
