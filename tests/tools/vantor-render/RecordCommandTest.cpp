#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The tool inherits the temporary VANTOR_HOME, so its album is the test's.
ToolRun record(const std::string& arguments) {
    return runVantorRender("--record " + arguments, ToolErrors::Discarded);
}

class RecordCommand : public TempHomeTest {};

} // namespace

TEST_F(RecordCommand, RecordsTheSyntheticCameraIntoTheAlbumAndPrintsTheMovie) {
    struct Case {
        const char* arguments;
        int channels; // 0: no sound track
    };
    for (const Case& c : {Case{"0.5 --size 64x48", 2}, Case{"0.5 --size 64x48 --filter 2", 1},
                          Case{"0.5 --size 64x48 --audio none", 0}}) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = record(c.arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        const fs::path movie = run.output.substr(0, run.output.find('\n'));
        EXPECT_EQ(movie.parent_path().parent_path(), homePath());
        const moviesamples::Probe probe = moviesamples::probe(movie);
        ASSERT_TRUE(probe.opened);
        ASSERT_EQ(probe.video.size(), 1u);
        EXPECT_EQ(probe.video[0].codec, "h264");
        EXPECT_GE(probe.video[0].packetTimes.size(), 10u);
        if (c.channels == 0) {
            EXPECT_TRUE(probe.audio.empty());
        } else {
            ASSERT_EQ(probe.audio.size(), 1u);
            EXPECT_EQ(probe.audio[0].channels, c.channels);
        }
    }
}

TEST_F(RecordCommand, RefusesBadArgumentsAndFailsWithoutAMovieWhenTheMusicIsMissing) {
    EXPECT_EQ(record("").status, 2);
    EXPECT_EQ(record("-1").status, 2);
    EXPECT_EQ(record("1 --filter 9").status, 2);
    EXPECT_EQ(record("1 --audio movie").status, 2);
    const ToolRun missing = record("0.5 --size 64x48 --audio music /nonexistent/music.mp3");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.output.empty());
}

TEST_F(RecordCommand, AFailedRecordingOrCopySaysWhyAndFails) {
    const struct {
        const char* blocked;
        bool moviePrinted;
        const char* message;
    } cases[] = {
        {"Documents", false, "vantor-render: the recording failed: Error during recording. Not a directory.\n"},
        {"Pictures", true,
         "vantor-render: the movie is in the album, but it could not be copied into the photo library: "
         "Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        fs::remove_all(homePath() / "Documents");
        fs::remove_all(homePath() / "Pictures");
        blockFolder(homePath(), c.blocked);
        const ToolRun run = runVantorRender("--record 0.3 --size 64x48 --audio none", ToolErrors::Captured);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find((homePath() / "Documents" / "000000001.mov").string() + "\n") != std::string::npos,
                  c.moviePrinted)
            << run.output;
    }
}

TEST_F(RecordCommand, RecordsAiffMusicAndNamesMusicThatCannotBeUsed) {
    recordingtest::writeSineAiff(homePath() / "tune.aif", 1.0, 44100, 2, 330);
    const ToolRun recorded = record("0.5 --size 64x48 --audio music '" + (homePath() / "tune.aif").string() + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const moviesamples::Probe probe = moviesamples::probe(recorded.output.substr(0, recorded.output.find('\n')));
    EXPECT_EQ(probe.audio.size(), 1u);

    const ToolRun missing =
        runVantorRender("--record 0.5 --size 64x48 --audio music /nonexistent/gone.aif", ToolErrors::Captured);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("vantor-render: the recording failed: Error when recording video. The music file "
                                  "cannot be used: gone.aif.\n"),
              std::string::npos)
        << missing.output;
}
