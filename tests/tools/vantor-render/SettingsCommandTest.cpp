/*
 * Checks the tool's settings command from outside: each test prepares state under a temporary
 * home, runs the tool and reads its exit status and printed lines. Stored settings, album files
 * and source media are all written before the run, since the tool can only see what has already
 * reached the disk. One test reads the settings rows for different sources, the other empties the
 * album.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/Directories.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/av/AssetWriter.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

class SettingsCommandTest : public TempHomeTest {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a missing tool does not show
        // up as a failure.
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }
    fs::path writePicture() {
        auto png = platform::ImageCodec::encodePng(platform::Image::blank(8, 8));
        const fs::path path = homePath() / "still.png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
        return path;
    }
    fs::path writeMovie() {
        const fs::path path = homePath() / "clip.mov";
        platform::AssetWriter writer(path, {64, 48, 64 * 48 * 11.4, platform::VideoFrame::Format::BGRA, 30}, std::nullopt);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return the path.
        EXPECT_TRUE(moviesamples::writeMovie(writer, {10, 30, 44100, 1})) << writer.error();
        return path;
    }
    // The added newline ties the match to the end of a row, so "on" cannot match a longer value;
    // the start of the row is not tied.
    static bool has(const std::string& output, const std::string& line) {
        return output.find(line + "\n") != std::string::npos;
    }
};

TEST_F(SettingsCommandTest, RowsShowTheSourceAndTheStoredSettings) {
    auto& defaults = platform::UserDefaults::standard();
    // The key noVideoSyncStart is stored negated: true here must print as "Sync Start" off below.
    // "Copy to Photo Library" is not set at all, so its "on" is the default.
    defaults.setInteger("selfTimerDuration", 5);
    defaults.setBool("logoOnPictures", true);
    defaults.setBool("noVideoSyncStart", true);
    ASSERT_TRUE(defaults.synchronize());
    const struct {
        std::string source;
        const char* checked;
    } cases[] = {
        {"synthetic", "choice\tLive Camera\ton"},
        {writePicture().string(), "choice\tImage/Video From Library\ton"},
        {writeMovie().string(), "choice\tImage/Video From Library\ton"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runVantorRender("settings rows --source '" + c.source + "'", ToolErrors::Discarded);
        ASSERT_EQ(run.status, 0) << c.source;
        EXPECT_TRUE(has(run.output, c.checked)) << run.output;
        for (const char* line : {"value\tTimer\t5 Seconds", "toggle\tLogo on Pictures\ton", "toggle\tSync Start\toff",
                                 "toggle\tCopy to Photo Library\ton", "section\tRecording From Videos"})
            EXPECT_TRUE(has(run.output, line)) << line << "\n" << run.output;
    }
    // This path is never created; a source that does not exist must end with status 2.
    EXPECT_EQ(runVantorRender("settings rows --source '" + (homePath() / "nothing.txt").string() + "'",
                              ToolErrors::Discarded).status, 2);
}

TEST_F(SettingsCommandTest, DeleteAllEmptiesTheAlbumOnly) {
    const fs::path album = platform::Directories::documents();
    const fs::path copies = platform::Directories::photoLibrary();
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the tool runs. The copy shares the picture's name, which shows that deletion goes by folder.
    std::ofstream(album / "000000001.jpg") << "x";
    std::ofstream(album / "thumb000000001.jpg") << "x";
    std::ofstream(copies / "000000001.jpg") << "kept";
    const ToolRun run = runVantorRender("settings delete-all", ToolErrors::Discarded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "Success\nAll photos/videos deleted.\n");
    EXPECT_TRUE(fs::is_empty(album));
    EXPECT_TRUE(fs::exists(copies / "000000001.jpg"));
}

} // namespace
