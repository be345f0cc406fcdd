/*
 * Feeds a damaged and an intact JPEG to the tool and counts the warning lines in its output. The
 * damaged file is made by encoding a good picture and cutting it short, and both the render and
 * the picture command must accept it. The intact picture serves as the counterpart, showing that
 * the warning depends on the damage.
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

namespace fs = std::filesystem;

namespace {

class PictureFile : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }

    // The JPEG cut off halfway through its picture data, as an interrupted download leaves it.
    void writeTruncatedJpeg(const fs::path& path) const {
        const auto jpeg = platform::ImageCodec::encodeJpeg(testpictures::quadrants(96, 64), 0.9f);
        ASSERT_TRUE(jpeg);
        // Starts after the two-byte marker that opens a JPEG and looks for FF DA, the marker where
        // the scan begins. Everything before it, including the picture's size and tables, has to
        // survive for the decoder to have something to work with.
        std::size_t scan = 2;
        while (scan + 1 < jpeg->size() && !((*jpeg)[scan] == 0xFF && (*jpeg)[scan + 1] == 0xDA)) ++scan;
        // Keeps the headers and half of what follows: with the marker at 600 in a file of 2600
        // bytes, the first 1600 are written.
        testpictures::write(path, std::vector<std::uint8_t>(jpeg->begin(), jpeg->begin() + static_cast<std::ptrdiff_t>(
                                                                                       scan + (jpeg->size() - scan) / 2)));
    }

    static std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
        std::vector<std::string> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
};

// A damaged picture is still used, as far as it decodes, but the tool says so once, naming the file.
TEST_F(PictureFile, DamagedPictureIsUsedWithOneWarningLine) {
    // The space in the name means the path must be quoted on the command line, and the warning
    // must still give it in full.
    const fs::path damaged = homePath() / "cut off.jpg";
    writeTruncatedJpeg(damaged);
    const std::string quoted = "'" + damaged.string() + "'";
    const std::string commands[] = {
        "render --in " + quoted + " --out '" + (homePath() / "out.png").string() + "'",
        "picture --size 96x64 --in " + quoted,
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const ToolRun result = runVantorRender(command, ToolErrors::Captured);
        ASSERT_EQ(result.status, 0) << result.output;
        // Counting every line that contains "warning" catches a message printed twice, for
        // instance if the file were decoded more than once.
        const auto warnings = linesWith(result.output, "warning");
        ASSERT_EQ(warnings.size(), 1u) << result.output;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the line.
        EXPECT_EQ(warnings.front().rfind("vantor-render: warning: ImageCodec: damaged JPEG", 0), 0u) << warnings.front();
        EXPECT_NE(warnings.front().find(damaged.string()), std::string::npos) << warnings.front();
    }
}

TEST_F(PictureFile, SoundPictureGivesNoWarning) {
    const fs::path sound = homePath() / "sound.jpg";
    testpictures::write(sound, *platform::ImageCodec::encodeJpeg(testpictures::quadrants(96, 64), 0.9f));
    const ToolRun result = runVantorRender("render --in '" + sound.string() + "' --out '" +
                                               (homePath() / "out.png").string() + "'",
                                           ToolErrors::Captured);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(linesWith(result.output, "warning").empty()) << result.output;
}

} // namespace
