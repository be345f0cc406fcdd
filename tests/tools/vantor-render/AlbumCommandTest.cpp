/*
 * Runs the tool's album commands on pictures and a movie that the tool itself has just made in a
 * temporary home, and checks the exit status, the printed lines and the files on disk. Each test
 * fills the album first, since it names items by the numbers that filling gives them. Output
 * compared line for line is taken with the error stream discarded, while the failing calls capture
 * it, because their messages are what is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/foundation/DesktopLauncher.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

class AlbumCommand : public TempHomeTest {
protected:
    fs::path album() const { return homePath() / "Documents"; }
    // Two pictures and a short movie, as the shutter and the record button make them.
    void seed() {
        // The order of these calls fixes the names the tests use: 000000001.jpg, 000000002.mov and
        // 000000003.jpg, one count running across both kinds. The last picture is tall, 64x96, so
        // its size can be told from the others'.
        ASSERT_EQ(runVantorRender("picture --size 96x64", ToolErrors::Captured).status, 0);
        ASSERT_EQ(runVantorRender("record 0.5 --size 96x64 --audio none", ToolErrors::Captured).status, 0);
        ASSERT_EQ(runVantorRender("picture --size 64x96", ToolErrors::Captured).status, 0);
    }
};

TEST_F(AlbumCommand, ListsTheAlbumOldestFirstAndPlaysAMovieShowingItsFrames) {
    seed();
    const ToolRun listed = runVantorRender("album list", ToolErrors::Discarded);
    ASSERT_EQ(listed.status, 0);
    EXPECT_EQ(listed.output, "000000001.jpg\tpicture\t" + (album() / "000000001.jpg").string() + "\n" +
                                 "000000002.mov\tmovie\t" + (album() / "000000002.mov").string() + "\n" +
                                 "000000003.jpg\tpicture\t" + (album() / "000000003.jpg").string() + "\n");

    const ToolRun played = runVantorRender("album play 000000002.mov", ToolErrors::Discarded);
    ASSERT_EQ(played.status, 0) << played.output;
    std::smatch m;
    // Group 1 is the frames shown, group 2 those dropped and group 3 the total. The matches point
    // into played.output, which must stay unchanged while m is read.
    ASSERT_TRUE(std::regex_search(played.output, m, std::regex(R"(: 96x64, .* s: (\d+) frames shown, (\d+) dropped, of (\d+))")))
        << played.output;
    const int shown = std::stoi(m[1]), total = std::stoi(m[3]);
    // 0.5 s at 30 frames a second makes 15 frames; 14 leaves room for one fewer.
    EXPECT_GE(total, 14) << "half a second at 30 frames a second";
    // Nine tenths in whole numbers: of 15 frames, 135 / 10 asks for 13 shown.
    EXPECT_GE(shown, total * 9 / 10) << played.output;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(AlbumCommand, ShareRunsTheMenusActivitiesOnTheAlbumFiles) {
    seed();
    const std::string picture = (album() / "000000001.jpg").string(), movie = (album() / "000000002.mov").string();
    const ToolRun opened = runVantorRender("album share 000000001.jpg 000000002.mov --activity open --dry-run",
                                           ToolErrors::Discarded);
    ASSERT_EQ(opened.status, 0);
    const std::string opener = platform::DesktopLauncher::programPath("xdg-open");
    EXPECT_EQ(opened.output, opener + " " + picture + "\n" + opener + " " + movie + "\n");
    const ToolRun shown = runVantorRender("album share 000000001.jpg --activity reveal --dry-run", ToolErrors::Discarded);
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.output.find("org.freedesktop.FileManager1.ShowItems array:string:file://" + picture), std::string::npos)
        << shown.output;

    const fs::path folder = homePath() / "copies";
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // copy meets its name.
    std::ofstream(folder / "000000001.jpg") << "already here";
    const ToolRun copied = runVantorRender("album share 000000001.jpg 000000002.mov --activity 'copy:" + folder.string() + "'",
                                           ToolErrors::Discarded);
    ASSERT_EQ(copied.status, 0);
    // Only the name already taken gets a suffix; the movie's is free in the folder and stays as it
    // is.
    EXPECT_EQ(copied.output, (folder / "000000001-2.jpg").string() + "\n" + (folder / "000000002.mov").string() + "\n");
    EXPECT_EQ(contents(folder / "000000001.jpg"), "already here") << "never replaced";
    EXPECT_EQ(contents(folder / "000000001-2.jpg"), contents(picture));
    EXPECT_EQ(contents(folder / "000000002.mov"), contents(movie));

    const fs::path out = homePath() / "applied.png";
    // The call gives no --size, so the 64x96 expected below can only come from the picture.
    const ToolRun applied = runVantorRender("album share 000000003.jpg --activity apply --effect ThermalEffect --out '" +
                                                out.string() + "'",
                                            ToolErrors::Captured);
    ASSERT_EQ(applied.status, 0) << applied.output;
    auto image = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64) << "the picture's own size";
    EXPECT_EQ(image->height, 96);
}

TEST_F(AlbumCommand, UnknownNamesAndUnplayableFilesSayWhyAndFail) {
    seed();
    fs::create_directories(album());
    // The name follows the album's numbering and is not one seed() uses, so the item is found and
    // taken for a movie, and the failure comes from its contents.
    std::ofstream(album() / "000000009.mov") << "not a movie";
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"album play 000000077.mov", "the album has no item 000000077.mov"},
        {"album play 000000001.jpg", "000000001.jpg is a picture, not a movie"},
        {"album play 000000009.mov", "MoviePlayback: "},
        {"album share 000000077.jpg --activity open --dry-run", "the album has no item 000000077.jpg"},
        {"album share 000000002.mov --activity apply --effect NormalEffect --out x.png", "Apply Effects takes a picture"},
        {"album share 000000001.jpg --activity copy:/proc", "could not be copied to /proc"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runVantorRender(c.arguments, ToolErrors::Captured);
        // EXPECT and not ASSERT, so one wrong answer does not hide the cases after it.
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

} // namespace
