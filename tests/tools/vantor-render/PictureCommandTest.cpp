/*
 * Takes pictures with the tool's picture command and follows them from the path printed on
 * standard output to the files in the album and the photo library. The tests share the helper run,
 * which leaves error text out, so the output can be compared exactly. Where messages matter, the
 * tool is called directly with its errors captured. Numbering continues within one home, so the
 * order of runs in a test decides the file names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/media/ImageCodec.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/PictureOrientation.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// Standard output only: the album file the tool printed.
ToolRun run(const std::string& arguments) { return runVantorRender(arguments, ToolErrors::Discarded); }

class PictureCommand : public TempHomeTest {};

TEST_F(PictureCommand, WritesNumberedAlbumPicturesOfTheSyntheticSourceUpright) {
    // No input is named, so the picture comes from the synthetic source, which the test can
    // generate again for comparison.
    ToolRun first = run("picture --size 160x120");
    ASSERT_EQ(first.status, 0) << first.output;
    const fs::path album = homePath() / "Documents";
    EXPECT_EQ(first.output, (album / "000000001.jpg").string() + "\n");
    EXPECT_TRUE(fs::exists(album / "thumb000000001.jpg"));
    EXPECT_TRUE(fs::exists(homePath() / "Pictures" / "Vantor" / "000000001.jpg"));

    auto picture = platform::ImageCodec::decodeFile(album / "000000001.jpg");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 160);
    EXPECT_EQ(picture->height, 120);
    EXPECT_TRUE(showsTurned(platform::SyntheticTestPicture::image(160, 120, 0), *picture, PictureTurn::Upright));

    // The second run finds the first picture in the same album and takes the next number, also
    // when an effect is named.
    ToolRun second = run("picture --size 160x120 --effect NormalEffect");
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.output, (album / "000000002.jpg").string() + "\n");
}

// A picture file becomes an upright album picture through any effect, in a wide or a tall picture.
TEST_F(PictureCommand, APictureFileIsTakenUprightThroughTheEffects) {
    const platform::Image quadrants = testpictures::quadrants(160, 120);
    const fs::path input = homePath() / "in.jpg";
    testpictures::write(input, *platform::ImageCodec::encodeJpeg(quadrants, 0.95f));
    for (const char* options : {"--size 64x48", "--size 48x64", "--size 64x48 --effect ColorMapEffectRedGroup"}) {
        SCOPED_TRACE(options);
        const ToolRun taken = run(std::string("picture --in '") + input.string() + "' " + options);
        ASSERT_EQ(taken.status, 0);
        // The printed path ends at the newline, which has to be cut off before the path can be
        // opened.
        auto picture = platform::ImageCodec::decodeFile(taken.output.substr(0, taken.output.find('\n')));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(showsTurned(quadrants, *picture, PictureTurn::Upright));
    }
}

// A blocked Documents folder stops the picture itself, so nothing is printed. A blocked Pictures
// folder stops just the copy, so the album path is still printed. Both end with status 1.
TEST_F(PictureCommand, AFailedSaveOrCopySaysWhyAndFails) {
    const fs::path album = homePath() / "Documents";
    const struct {
        const char* blocked;
        const char* printed; // the album file on standard output, or nothing
        const char* message;
    } cases[] = {
        {"Documents", "", "vantor-render: the picture could not be written: Not a directory\n"},
        {"Pictures", "000000001.jpg",
         "vantor-render: the picture is in the album, but it could not be copied into the photo library: "
         "Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        // Clearing the album before each run restarts the numbering; otherwise the second run of
        // the Pictures case would find 000000001.jpg and use the next number.
        fs::remove_all(homePath() / "Documents");
        blockFolder(homePath(), c.blocked);
        const ToolRun printed = run("picture --size 64x48");
        EXPECT_EQ(printed.status, 1);
        // An empty expected name starts with the terminating zero, so *c.printed is false and the
        // output must be empty.
        EXPECT_EQ(printed.output, *c.printed ? (album / c.printed).string() + "\n" : std::string());
        fs::remove_all(homePath() / "Documents");
        blockFolder(homePath(), c.blocked);
        // The same failure is run again with errors captured, because the first run showed
        // standard output alone and the message is not part of it.
        const ToolRun said = runVantorRender("picture --size 64x48", ToolErrors::Captured);
        EXPECT_EQ(said.status, 1);
        EXPECT_NE(said.output.find(c.message), std::string::npos) << said.output;
    }
}

} // namespace
