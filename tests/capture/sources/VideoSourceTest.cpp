/*
 * Plays a short generated movie as the main source under a clock that the tests advance by hand,
 * then checks which frames are drawn, their time stamps, the sound setup and what a recording of
 * it contains. The fixture holds the display semaphore, so each pass comes from tick(), which
 * advances the clock, displays once and reports the stamp. Loads and reloads run on the handler's
 * startStopQueue, so a test drains that queue before it looks at their result. The sound choice
 * and the semaphore belong to the shared SourceHandler. A separate archive test needs no view and
 * checks which paths survive decoding.
 */
#include "capture/sources/VideoSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "capture/writers/KZVideoWriter.h"
#include "capture/writers/PhotoAlbum.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/media/av/MovieSamples.h"

namespace fs = std::filesystem;

namespace {

// A one-second movie of 30 frames (with sound) played as the main source on the test view.
class VideoSourceTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        platform::UserDefaults::standard().setBool("dontCopyToCameraRoll", true);
        PhotoAlbum::resetForTesting();
        CameraAlertPresenter::install(alerts);
        {
            // The inner scope destroys the writer before a test opens the movie for playing.
            platform::AssetWriter writer(moviePath, {32, 24, 200000}, platform::AssetWriter::AudioSettings{1});
            // Thirty frames at 30 a second make the one-second length the timing tests count on. A
            // failed assertion here skips the test body, but TearDown still runs, which is why
            // dropSource copes with no source.
            ASSERT_TRUE(moviesamples::writeMovie(writer, {30, 30, 44100, 1}));
        }
        setSound(1);
    }

    void TearDown() override {
        // The source goes first, because flushing its texture needs the GL context that the base
        // fixture still holds at this point.
        dropSource();
        CameraAlertPresenter::install(nullptr);
        PhotoAlbum::resetForTesting();
        GLViewTest::TearDown();
    }

    void setSound(int audioSource) {
        auto handler = SourceHandler::theHandler();
        handler->setCanCaptureAudio(true);
        handler->setAudioSource(audioSource);
        handler->setAudioFilter(0);
    }

    // Undoes makeSource and may be called repeatedly: without a source and without the semaphore
    // it does nothing. The library test relies on this, since it drops its source in each round
    // and TearDown drops once more.
    void dropSource() {
        if (movie) {
            movie->stop();
            {
                // The lock is held for the texture flush alone and released before the writer and
                // view are detached.
                platform::GLLock lock(context());
                movie->flushTexture();
            }
            movie->setVideoWriter(nullptr);
            movie->setView(nullptr);
        }
        movie.reset();
        // Signals just when makeSource took the semaphore. An unmatched signal would raise its
        // count and let two passes run at once.
        if (holdsSemaphore) SourceHandler::theHandler()->displaySemaphore().signal();
        holdsSemaphore = false;
    }

    void makeSource(std::shared_ptr<VideoSource> source = nullptr) {
        // Without an argument the fixture's own clip is played; the library test passes in a
        // source of its own.
        movie = source ? std::move(source) : std::make_shared<VideoSource>(moviePath);
        movie->setAudioOutput(platform::AudioPlayer::Output::Silent);
        SourceHandler::theHandler()->setMainSource(movie);
        movie->setView(view);
        // The test is the pass in flight: display-link ticks find the semaphore taken and are dropped,
        // so only the passes the test runs happen.
        ASSERT_TRUE(SourceHandler::theHandler()->displaySemaphore().tryWait());
        holdsSemaphore = true;
        movie->start();
        tick(0); // the first pass loads
        // The load was queued by the first pass. Draining waits for it, so that loading() is false
        // and the size and length can be read straight after makeSource.
        SourceHandler::theHandler()->startStopQueue().drain();
        ASSERT_FALSE(movie->loading());
    }

    // One display-link pass after `seconds`; answers the time stamp of a frame it drew, else -1.
    double tick(double seconds) {
        clock.advance(seconds);
        // Clears whatever was counted before this pass, so that the count read below belongs to
        // this display() alone.
        Source::takeDeliveredFrameCount();
        movie->display();
        // Stamps start at 0, so -1 cannot be mistaken for one; callers test for stamp >= 0.
        if (Source::takeDeliveredFrameCount() == 0) return -1;
        return movie->videoPresentationTime().seconds();
    }

    fs::path moviePath = home.path() / "clip.mov";
    std::shared_ptr<VideoSource> movie;
    bool holdsSemaphore = false;
    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
};

} // namespace

// A library item's identifier may come from an archive: it plays only from inside the library.
TEST_F(VideoSourceTest, ALibraryItemPlaysOnlyFromInsideTheLibrarysFolders) {
    fs::create_directories(home.path() / "Videos");
    fs::copy_file(moviePath, home.path() / "Videos" / "clip.mov");
    // A width of 32 means the clip was loaded, 0 that it was refused. Both refused identifiers
    // lead to the clip in the home folder, which exists, so a missing file cannot be the reason
    // for the refusal.
    const struct {
        std::string identifier;
        int width;
    } cases[] = {{"Videos/clip.mov", 32}, {moviePath.string(), 0}, {"Videos/../clip.mov", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        makeSource(VideoSource::withAsset(c.identifier));
        EXPECT_EQ(movie->videoSourceSize().width, c.width);
        dropSource();
    }
}

TEST_F(VideoSourceTest, ThirtyFramesASecondOnSixtyHertzTicksAreEachDrawnOnce) {
    makeSource();
    EXPECT_EQ(movie->videoSourceSize(), (platform::Size{32, 24}));
    EXPECT_NEAR(movie->length().seconds(), 1.0, 0.05);
    std::vector<double> stamps;
    // Forty ticks of 1/60 s cover 0.667 s, which holds 20 frames at 30 a second. The bounds 19 and
    // 21 allow for one frame at the edge, and the clip does not reach its loop.
    for (int i = 0; i < 40; ++i)
        if (double stamp = tick(1.0 / 60); stamp >= 0) stamps.push_back(stamp);
    ASSERT_GE(stamps.size(), 19u);
    ASSERT_LE(stamps.size(), 21u);
    // A gap of 1/30 s between neighbours shows that no frame was drawn twice, which would give 0,
    // and none was skipped, which would give 2/30.
    for (std::size_t i = 1; i < stamps.size(); ++i) EXPECT_NEAR(stamps[i] - stamps[i - 1], 1.0 / 30, 1e-3);
}

TEST_F(VideoSourceTest, AfterAStallLateFramesAreSkippedAndTheDueOneIsDrawn) {
    makeSource();
    // Six passes bring the movie to about 0.2 s. With the stall it reaches about 0.7 s, still
    // inside the one-second clip, so looping plays no part.
    for (int i = 0; i < 6; ++i) tick(1.0 / 30);
    const double stall = 0.5;
    const double before = movie->videoPresentationTime().seconds();
    const double stamp = tick(stall);
    ASSERT_GE(stamp, 0);
    // The clock is at before + 0.5 (give or take one tick); nothing older than 1/15 s is shown.
    EXPECT_GT(stamp, before + stall - VideoSource::kLateFrameSeconds - 1.0 / 30);
    EXPECT_LE(stamp, before + stall + 1.0 / 30);
}

TEST_F(VideoSourceTest, LoopsKeepIncreasingTimesWhileAWriterIsSetAndRestartWithout) {
    platform::UserDefaults::standard().setBool("noVideoSyncStop", true);
    makeSource();
    auto writer = std::make_shared<FakeVideoWriter>(32, 24);
    movie->setVideoWriter(writer);
    std::vector<double> stamps;
    // 75 passes of 1/30 s are 2.5 s, or two full loops and half of a third. The time carried over
    // is then about 2.0 s, and the stamps go on rising past the clip's own length.
    for (int i = 0; i < 75; ++i) {
        if (double stamp = tick(1.0 / 30); stamp >= 0) stamps.push_back(stamp);
        SourceHandler::theHandler()->startStopQueue().drain(); // reloads at the loop
    }
    ASSERT_GT(stamps.size(), 50u);
    for (std::size_t i = 1; i < stamps.size(); ++i) EXPECT_GT(stamps[i], stamps[i - 1]) << i;
    EXPECT_GT(stamps.back(), 1.9);
    EXPECT_NEAR(movie->pastTimeAccum().seconds(), 2.0, 0.1);

    movie->setVideoWriter(nullptr);
    // The reset is looked for after one further pass without a writer, not straight after the
    // setter.
    tick(1.0 / 30);
    EXPECT_EQ(movie->pastTimeAccum().seconds(), 0);
}

TEST_F(VideoSourceTest, SwitchingToTheMoviesOwnSoundReloadsWithAPlayerAndBack) {
    makeSource();
    EXPECT_TRUE(movie->hasAudioTrack());
    EXPECT_FALSE(movie->hasPlayer());
    setSound(3);
    // setSound changes only the handler. The source picks the new choice up in its next pass and
    // reloads on the queue, hence a tick and a drain after each switch.
    tick(1.0 / 30);
    SourceHandler::theHandler()->startStopQueue().drain();
    EXPECT_TRUE(movie->hasPlayer());
    setSound(1);
    tick(1.0 / 30);
    SourceHandler::theHandler()->startStopQueue().drain();
    EXPECT_FALSE(movie->hasPlayer());
}

TEST_F(VideoSourceTest, ARecordingWithTheMoviesSoundStartsAndStopsWithTheMovie) {
    setSound(3);
    makeSource();
    auto writer = std::make_shared<KZVideoWriter>();
    int didStop = 0;
    writer->setView(view);
    writer->setRealTime(false);
    writer->setStopCallbacks({{}, [&didStop] { ++didStop; }});
    view->setVideoWriter(writer);
    movie->setVideoWriter(writer);
    // Ten passes move the movie about a third of a second in. A recording that carried on from
    // there would hold about 20 frames, below the 26 required at the end, so the count proves a
    // start from the first frame.
    for (int i = 0; i < 10; ++i) tick(1.0 / 30);

    writer->initializeMovieWithSize({32, 24});
    movie->startRecording();
    EXPECT_FALSE(movie->readyToRecord()); // waits for the movie's first frame
    EXPECT_EQ(movie->recordingState(), 1);
    SourceHandler::theHandler()->startStopQueue().drain();
    EXPECT_EQ(movie->recordingState(), 2);
    // Sixty passes are two seconds, twice the clip. The recording is expected to end itself at the
    // loop, and the bound keeps a failing test from running on.
    for (int i = 0; i < 60 && !writer->isFinishing() && !writer->isDone(); ++i) {
        tick(1.0 / 30);
        platform::RunLoop::main().runOnce();
    }
    ASSERT_TRUE(recordingtest::runUntil([&] { return writer->isDone() && didStop > 0; }));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(alerts->alerts.empty()) << alerts->alerts.front().message;

    const auto probe = moviesamples::probe(writer->movieURL());
    ASSERT_EQ(probe.video.size(), 1u);
    ASSERT_EQ(probe.audio.size(), 1u);
    EXPECT_EQ(probe.audio[0].channels, 2);
    // One loop of the movie: about thirty frames, from its first frame.
    EXPECT_GE(probe.video[0].packetTimes.size(), 26u);
    EXPECT_LE(probe.video[0].packetTimes.size(), 31u);
}

TEST_F(VideoSourceTest, TheTextureMatrixFillsTheViewCentredAndCropped) {
    // m0 and m4 are the scales and m6 and m7 the offsets of a column-major 3 x 3 matrix. A square
    // view shows 24/32 = 0.75 of the width, starting at (1 - 0.75) / 2 = 0.125. A 2:1 view shows
    // 16 of 24 rows, or 2/3, running down from 5/6 to 1/6.
    struct Case {
        platform::Size view;
        float m0, m4, m6, m7;
    };
    // The upright 32 x 24 picture: a square view crops its sides, a wide view its top and bottom;
    // the row order is turned for GL (m4 negative).
    const Case cases[] = {
        {{100, 100}, 0.75f, -1.0f, 0.125f, 1.0f},
        {{200, 100}, 1.0f, -2.0f / 3, 0.0f, (1 + 2.0f / 3) / 2},
    };
    makeSource();
    for (const Case& c : cases) {
        std::array<float, 9> m{};
        movie->loadMatrix(m, c.view);
        EXPECT_FLOAT_EQ(m[0], c.m0);
        EXPECT_FLOAT_EQ(m[1], 0);
        EXPECT_FLOAT_EQ(m[4], c.m4);
        EXPECT_FLOAT_EQ(m[6], c.m6);
        EXPECT_FLOAT_EQ(m[7], c.m7);
        EXPECT_FALSE(movie->dataRotated());
    }
}

TEST(VideoSourceArchive, KeepsAMovieUnderTheHomeFolderAndRefusesOneOutside) {
    TempHome home;
    // The movie file is not created here: encoding and decoding work on the path alone.
    const fs::path inside = platform::Directories::home() / "Documents" / "000000001.mov";
    VideoSource source(inside);
    platform::KeyedArchiver archiver;
    source.encodeWithCoder(archiver);
    auto unarchiver = platform::KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_TRUE(unarchiver);
    VideoSource restored;
    ASSERT_TRUE(restored.initWithCoder(*unarchiver));
    EXPECT_EQ(restored.url(), inside.lexically_normal());

    platform::KeyedArchiver hostile;
    // Writes the archive key by hand with a path that climbs out of the home folder. Decoding
    // still reports success, but the source is left with an empty url.
    hostile.encodeString("/../../etc/passwd", "homePath");
    auto hostileReader = platform::KeyedUnarchiver::fromString(hostile.toString());
    ASSERT_TRUE(hostileReader);
    VideoSource refused;
    ASSERT_TRUE(refused.initWithCoder(*hostileReader));
    EXPECT_TRUE(refused.url().empty());
}
