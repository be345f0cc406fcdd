#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

class AlbumCommand : public TempHomeTest {
protected:
    fs::path album() const { return homePath() / "Documents"; }
    // Two pictures and a short movie, as the shutter and the record button make them.
    void seed() {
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
    ASSERT_TRUE(std::regex_search(played.output, m, std::regex(R"(: 96x64, .* s: (\d+) frames shown, (\d+) dropped, of (\d+))")))
        << played.output;
    const int shown = std::stoi(m[1]), total = std::stoi(m[3]);
    EXPECT_GE(total, 14) << "half a second at 30 frames a second";
    EXPECT_GE(shown, total * 9 / 10) << played.output;
}

TEST_F(AlbumCommand, UnknownNamesAndUnplayableFilesSayWhyAndFail) {
    seed();
    fs::create_directories(album());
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
    };
    for (const Case& c : cases) {
        const ToolRun run = runVantorRender(c.arguments, ToolErrors::Captured);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

} // namespace
