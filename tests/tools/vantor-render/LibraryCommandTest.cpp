/*
 * Runs the tool's library commands on a small picture library in a temporary home and checks exit
 * status, printed text and written files. SetUp puts one photo in Pictures and an older one in
 * Pictures/Trip, and the tests then list, thumbnail and pick from these two. Output is mostly
 * compared exactly, tabs and line ends included, so a change to the printed format shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <string>

#include "platform/media/ExifWriter.h"
#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The two pictures differ in folder, file type and date, so that album counts, type names and sort
// order can each be told apart in the listing.
class LibraryCommand : public TempHomeTest {
protected:
    void SetUp() override {
        fs::create_directories(homePath() / "Pictures" / "Trip");
        const auto picture = testpictures::quadrants(400, 200);
        // The date taken is written into the JPEG itself, so its place in the order doesn't depend
        // on when the test runs. A failed write ends SetUp, and the test body is then not run.
        ASSERT_TRUE(platform::writeJpegWithProperties(
            picture, {{platform::ImagePropertyKey::exifDateTimeOriginal, "2010:01:01 12:00:00"}}, 0.9f,
            homePath() / "Pictures" / "Trip" / "old.jpg"));
        testpictures::write(homePath() / "Pictures" / "new.png", *platform::ImageCodec::encodePng(picture));
    }
};

TEST_F(LibraryCommand, ListsTheAlbumsNewestFirstAndFiltersByMediaType) {
    const ToolRun all = runVantorRender("library list", ToolErrors::Discarded);
    ASSERT_EQ(all.status, 0) << all.output;
    // The PNG was written now, the JPEG taken in 2010.
    EXPECT_EQ(all.output.rfind("All (2)\n  Pictures/new.png\t1\tpublic.png\t", 0), 0u) << all.output;
    // The EXIF date's colons come out as dashes. Pictures follows directly with a count of 1, so
    // old.jpg ends the first album and a folder's album leaves out what lies in its subfolder.
    EXPECT_NE(all.output.find("\n  Pictures/Trip/old.jpg\t1\tpublic.jpeg\t2010-01-01 12:00:00\nPictures (1)\n"),
              std::string::npos)
        << all.output;
    EXPECT_NE(all.output.find("Trip (1)\n  Pictures/Trip/old.jpg"), std::string::npos);
    const ToolRun movies = runVantorRender("library list --media 2", ToolErrors::Discarded);
    EXPECT_EQ(movies.output.substr(0, movies.output.find('\n')), "All (0)");
}

TEST_F(LibraryCommand, WritesAThumbnailMadeOnceThenTakenFromTheCache) {
    const fs::path out = homePath() / "thumb.png";
    const ToolRun made = runVantorRender("library thumbnail Pictures/Trip/old.jpg " + out.string(), ToolErrors::Discarded);
    ASSERT_EQ(made.status, 0) << made.output;
    // The longer side becomes 256 and the shape is kept: 400 x 200 gives 256 x 128.
    EXPECT_EQ(made.output, out.string() + "\t256x128\tmade\n");
    // The same command again: only the last word may change, which shows that the cache outlasts a
    // single run of the tool.
    const ToolRun cached = runVantorRender("library thumbnail Pictures/Trip/old.jpg " + out.string(), ToolErrors::Discarded);
    EXPECT_EQ(cached.output, out.string() + "\t256x128\tcached\n");
    const auto thumbnail = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 256);
}

// The quadrants' bottom right quarter is white: cropped to it, the plain effect shows only white.
TEST_F(LibraryCommand, PickCropsAPhotoAsTheEditorDoesAndSaysWhatTheMainScreenWouldSay) {
    const fs::path out = homePath() / "picked.png";
    const ToolRun run =
        runVantorRender("library pick Pictures/Trip/old.jpg --crop 210,110,180,80 --out " + out.string(), ToolErrors::Discarded);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "source class ImageSource\nsound 0\nfilter 0\naspect 1\nmode photo\n");
    const auto picture = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 180);
    EXPECT_EQ(picture->height, 80);
    // Two opposite corners, 2 pixels in, and the middle of the 180 x 80 result.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{177, 77}, std::pair{90, 40}}) {
        const auto pixel = testpictures::at(*picture, x, y);
        // The lowest channel decides, so a tint fails too; the limit is below 255 because JPEG
        // doesn't keep white exactly.
        EXPECT_GT(std::min({pixel.r, pixel.g, pixel.b}), 225) << x << "," << y;
    }
}

TEST_F(LibraryCommand, RefusesWhatIsNotAnItemOfTheLibrary) {
    // It has a photo's name and first bytes but no picture behind them, so it is found as an item
    // and fails only on decoding. The stream is a temporary that closes at the end of this
    // statement, before the tool reads the file.
    std::ofstream(homePath() / "Pictures" / "broken.jpg") << "\xff\xd8\xff\xe0 broken";
    const fs::path out = homePath() / "thumb.png";
    const struct {
        std::string arguments;
        int status;
        const char* message;
    } cases[] = {
        {"library thumbnail Pictures/../../etc/passwd " + out.string(), 2, "no picture or movie Pictures/../../etc/passwd"},
        {"library thumbnail /etc/passwd " + out.string(), 2, "no picture or movie /etc/passwd"},
        {"library thumbnail Pictures/broken.jpg " + out.string(), 1, "cannot make a thumbnail of Pictures/broken.jpg"},
        {"library thumbnail Pictures/new.png " + out.string() + ".gif", 2, "must be a .png or .jpg file"},
        {"library list --media 3", 2, "must be a whole number from 0 to 2"},
        {"library pick Pictures/new.png --crop 1,2 --out " + out.string(), 2, "must be X,Y,W,H"},
        {"library pick /etc/passwd --out " + out.string(), 2, "no picture or movie /etc/passwd"},
        {"library", 2, "library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Captured here, unlike in the other tests, because the message is looked for in the
        // output.
        const ToolRun run = runVantorRender(c.arguments, ToolErrors::Captured);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
