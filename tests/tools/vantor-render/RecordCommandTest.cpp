/*
 * Runs the tool's record command as a process of its own and judges it from outside, by its exit
 * status, its output and the movie it leaves. On success the first line of output is the movie's
 * path, which the tests cut off and open to probe the tracks or read the frames. The failure cases
 * put an obstacle in the tool's way and look for status 1 and the exact message. All of them work
 * inside the fixture's temporary home, where the sources they write and the recorded movies lie
 * side by side.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/capture/writers/RecordingTestSupport.h"
#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/support/MovieFrames.h"
#include "tests/support/PictureOrientation.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The tool inherits the temporary VANTOR_HOME, so its album is the test's.
ToolRun record(const std::string& arguments) {
    // With the error stream dropped, the output holds only what the tool prints for a caller, so
    // its first line can be taken as a path and a failed run can be checked for printing nothing.
    return runVantorRender("record " + arguments, ToolErrors::Discarded);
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
        // A failed run prints no usable path, so the assertion ends the test here, the remaining
        // cases included.
        ASSERT_EQ(run.status, 0) << run.output;
        const fs::path movie = run.output.substr(0, run.output.find('\n'));
        // The movie lies in a folder directly under the home, as in home/Documents/000000001.mov,
        // so two steps up from it is the home itself.
        EXPECT_EQ(movie.parent_path().parent_path(), homePath());
        const moviesamples::Probe probe = moviesamples::probe(movie);
        ASSERT_TRUE(probe.opened);
        ASSERT_EQ(probe.video.size(), 1u);
        EXPECT_EQ(probe.video[0].codec, "h264");
        // Ten packets in half a second is a floor of about 20 frames a second, not an exact count.
        EXPECT_GE(probe.video[0].packetTimes.size(), 10u);
        if (c.channels == 0) {
            // Without sound the movie must have no audio track at all, not a silent one.
            EXPECT_TRUE(probe.audio.empty());
        } else {
            ASSERT_EQ(probe.audio.size(), 1u);
            EXPECT_EQ(probe.audio[0].channels, c.channels);
        }
    }
}

TEST_F(RecordCommand, FailsWithoutAMovieWhenTheMusicIsMissing) {
    const ToolRun missing = record("0.5 --size 64x48 --music /nonexistent/music.mp3");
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
        {"Videos", true,
         "vantor-render: the movie is in the album, but it could not be copied into the photo library: "
         "Not a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        // Both folders go before each case: a Documents still blocked by the first case would make
        // the second fail at recording, before it ever reached the copy.
        fs::remove_all(homePath() / "Documents");
        fs::remove_all(homePath() / "Videos");
        blockFolder(homePath(), c.blocked);
        // The messages are looked for in the error stream too, so this run captures it instead of
        // going through record().
        const ToolRun run = runVantorRender("record 0.3 --size 64x48 --audio none", ToolErrors::Captured);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The path line must appear exactly when the movie reached the album. With Videos blocked
        // the tool still prints it, although the status is 1.
        EXPECT_EQ(run.output.find((homePath() / "Documents" / "000000001.mov").string() + "\n") != std::string::npos,
                  c.moviePrinted)
            << run.output;
    }
}

TEST_F(RecordCommand, RecordsAiffMusicAndNamesMusicThatCannotBeUsed) {
    recordingtest::writeSineAiff(homePath() / "tune.aif", 1.0, 44100, 2, 330);
    const ToolRun recorded = record("0.5 --size 64x48 --audio music --music '" + (homePath() / "tune.aif").string() + "'");
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const moviesamples::Probe probe = moviesamples::probe(recorded.output.substr(0, recorded.output.find('\n')));
    EXPECT_EQ(probe.audio.size(), 1u);

    // The message names the file without its folder, so /nonexistent/gone.aif is reported as
    // gone.aif.
    const ToolRun missing =
        runVantorRender("record 0.5 --size 64x48 --music /nonexistent/gone.aif", ToolErrors::Captured);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("vantor-render: the recording failed: Error when recording video. The music file "
                                  "cannot be used: gone.aif.\n"),
              std::string::npos)
        << missing.output;
}

// Every frame of a movie shows its source the way the screen does: a picture or a movie upright,
// the synthetic front camera upright and mirrored as a front camera's picture is, in a wide view as
// in a tall one. Each case records from what the one before it recorded where it names no source.
TEST_F(RecordCommand, EveryFrameShowsTheSourceUpright) {
    const platform::Image picture = testpictures::quadrants(160, 120);
    const fs::path input = homePath() / "in.jpg";
    testpictures::write(input, *platform::ImageCodec::encodeJpeg(picture, 0.95f));
    struct Case {
        const char* what;
        std::string arguments;
        PictureTurn turn;
        bool syntheticPicture; // compared with the camera's test picture, else with the quadrants
    };
    const Case cases[] = {
        {"picture", "--size 64x48 --in " + input.string(), PictureTurn::Upright, false},
        {"picture in a tall view", "--size 48x64 --in " + input.string(), PictureTurn::Upright, false},
        {"front camera", "--size 128x72", PictureTurn::Mirrored, true},
        {"front camera in a tall view", "--size 72x128", PictureTurn::Mirrored, true},
    };
    fs::path recorded;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = record("0.5 --audio none " + c.arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        const fs::path movie = run.output.substr(0, run.output.find('\n'));
        std::string error;
        const auto frames = readMovieFrames(movie, 30, error);
        // The minimum also keeps the loop below from passing on a movie that gave no frames.
        ASSERT_GE(frames.size(), 10u) << error;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // The camera's reference is worked out anew from each frame, while the quadrants stay
            // the same throughout.
            const platform::Image reference = c.syntheticPicture ? syntheticPictureShownIn(frames[i]) : picture;
            EXPECT_TRUE(showsTurned(reference, frames[i], c.turn)) << "frame " << i;
        }
        // Only the first case's movie is kept. It shows the quadrants upright, so the recording
        // made from it below can be compared with the same picture.
        if (recorded.empty()) recorded = movie;
    }
    // The first movie as the source of another.
    const ToolRun again = record("0.5 --audio none --size 64x48 --in " + recorded.string());
    ASSERT_EQ(again.status, 0) << again.output;
    std::string error;
    const auto frames = readMovieFrames(again.output.substr(0, again.output.find('\n')), 30, error);
    ASSERT_GE(frames.size(), 10u) << error;
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(showsTurned(picture, frames[i], PictureTurn::Upright)) << "movie source, frame " << i;
}
