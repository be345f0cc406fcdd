/*
 * Plays numbered movies against a manual clock and checks which picture is due at each moment.
 * Every frame is one flat grey level, so the number of the picture on show can be read from its
 * middle pixel. The parameterised tests run with and without a sound track, and cover showing,
 * dropping, seeking, stopping and ending. The last test covers files that cannot be played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "MovieSamples.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/VideoFramePool.h"
#include "platform/media/av/MoviePlayback.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"

using platform::MoviePlayback;
namespace ms = moviesamples;

namespace {

constexpr int kFrames = 12;
constexpr double kRate = 30;

// The pixel in the middle, at four bytes per pixel, stays clear of the edges of the picture.
int frameIndexOf(const platform::VideoFrame& frame) {
    return ms::numberedFrameIndex(frame.row(frame.height() / 2) + 4 * (frame.width() / 2));
}

class MoviePlaybackTest : public TempHomeTest, public ::testing::WithParamInterface<bool> {
protected:
    std::filesystem::path writeNumberedMovie(bool withSound) {
        auto path = homePath() / "numbered.mov";
        EXPECT_TRUE(ms::writeNumberedMovie(path, kFrames, withSound));
        return path;
    }

    std::unique_ptr<MoviePlayback> open(bool withSound) {
        std::string error;
        auto playback = MoviePlayback::open(writeNumberedMovie(withSound).string(), error,
                                            platform::AudioPlayer::Output::Silent);
        EXPECT_TRUE(playback) << error;
        return playback;
    }

    // The frame shown after the clock moved on by `seconds`, -1 when the last one still holds.
    int advanceAndShow(MoviePlayback& playback, double seconds) {
        // The order matters: the clock moves, the decoder catches up, and only then is the picture
        // asked for. Without the wait the result would depend on how fast the decoder ran.
        clock.advance(seconds);
        playback.waitUntilDecodedAhead();
        auto frame = playback.frameToShow();
        return frame ? frameIndexOf(*frame) : -1;
    }

    ManualClockScope clock;
};

TEST_P(MoviePlaybackTest, ShowsEveryFrameInOrderByTheClockAndEnds) {
    auto playback = open(GetParam());
    ASSERT_TRUE(playback);
    EXPECT_EQ(playback->hasSound(), GetParam());
    EXPECT_EQ(playback->width(), ms::kNumberedWidth);
    EXPECT_NEAR(playback->duration(), kFrames / kRate, 0.05);
    EXPECT_EQ(advanceAndShow(*playback, 0), 0) << "the first picture shows before playing";
    EXPECT_EQ(advanceAndShow(*playback, 1.0), -1) << "paused: nothing moves";

    playback->play();
    // Eleven steps of 1/30 s, each of which makes exactly the next picture due.
    for (int i = 1; i < kFrames; ++i) EXPECT_EQ(advanceAndShow(*playback, 1 / kRate), i);
    EXPECT_EQ(playback->framesShown(), kFrames);
    EXPECT_EQ(playback->framesDropped(), 0);
    // The position is now 11/30 s, and the last picture runs until 12/30 s.
    EXPECT_FALSE(playback->hasFinished()) << "the last picture keeps its time on screen";
    advanceAndShow(*playback, 1.0);
    EXPECT_TRUE(playback->hasFinished());
    EXPECT_FALSE(playback->isPlaying());

    playback->play();
    EXPECT_EQ(advanceAndShow(*playback, 0), 0) << "playing a finished movie starts it again";
}

TEST_P(MoviePlaybackTest, LateFramesAreDroppedNotShownLate) {
    auto playback = open(GetParam());
    ASSERT_TRUE(playback);
    advanceAndShow(*playback, 0);
    playback->play();
    // Half a frame extra puts the position in the middle of picture 3, away from any rounding at
    // its edges. Pictures 0 and 3 are shown; 1 and 2 are skipped.
    EXPECT_EQ(advanceAndShow(*playback, 3.5 / kRate), 3);
    EXPECT_EQ(playback->framesShown(), 2);
    EXPECT_EQ(playback->framesDropped(), 2) << "frames 1 and 2 came too late";
    EXPECT_EQ(advanceAndShow(*playback, 1 / kRate), 4);
}

TEST_P(MoviePlaybackTest, SeekShowsThePictureAtTheNewPositionAndStopGoesBackToTheStart) {
    auto playback = open(GetParam());
    ASSERT_TRUE(playback);
    // The extra millisecond keeps the position inside picture 6 even if its stored time is rounded
    // slightly up.
    playback->seek(6 / kRate + 0.001);
    EXPECT_EQ(advanceAndShow(*playback, 0), 6) << "paused, the picture at the position shows";
    playback->play();
    EXPECT_EQ(advanceAndShow(*playback, 1 / kRate), 7);
    // A position before the start is taken as the start.
    playback->seek(-4);
    EXPECT_NEAR(playback->currentTime(), 0, 1e-6);
    EXPECT_EQ(advanceAndShow(*playback, 0), 0);
    EXPECT_TRUE(playback->isPlaying()) << "a seek keeps playing";
    playback->stop();
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_NEAR(playback->currentTime(), 0, 1e-6);
    // A stopped clock ignores the second that passes, yet picture 0 is handed out anew and not
    // reported as still held, because stopping goes back to the start.
    EXPECT_EQ(advanceAndShow(*playback, 1.0), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutSound, MoviePlaybackTest, ::testing::Bool());

// A separate fixture, since these cases have no sound parameter.
class MoviePlaybackRefusal : public TempHomeTest {};

TEST_F(MoviePlaybackRefusal, FilesWithoutAPlayablePictureAreRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The garbage header is given with its length of 28, because a string built from the literal
    // alone would end at the first zero byte. The literal is split after \x14 so that the f does
    // not become part of the hex escape.
    const Case cases[] = {
        {"missing.mov", ""},
        {"empty.mov", std::string()},
        {"garbage.mov", std::string("\0\0\0\x14" "ftypqt  \0\0\0\0qt  \0\0\x01\0mdat", 28) + std::string(4000, 'x')},
    };
    for (const Case& c : cases) {
        auto path = homePath() / c.name;
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before it is opened. The first case gets no file.
        if (std::string(c.name) != "missing.mov") std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_EQ(MoviePlayback::open(path.string(), error, platform::AudioPlayer::Output::Silent), nullptr) << c.name;
        EXPECT_EQ(error.rfind("MoviePlayback: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
}

} // namespace
