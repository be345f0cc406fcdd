/*
 * Records short movies from the test view, with source times set by hand, and reads the finished
 * files back to check pictures, sound, timeline and failure handling. A test picks the sound,
 * initializes the writer, runs passes that may be interleaved with microphone blocks, then stops
 * and runs the main loop until the writer is done and its stop callback has come. The music tests
 * instead take frame times from the writer and let the end of the music stop the recording.
 * Callback counters and caught alerts are shared by all recordings within a test, so one that
 * records repeatedly resets what it checks.
 */
#include "capture/writers/KZVideoWriter.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "capture/writers/PhotoAlbum.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/BundleResources.h"
#include "platform/media/Image.h"
#include "platform/media/av/AssetReader.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/media/av/MovieSamples.h"

namespace fs = std::filesystem;
using recordingtest::runUntil;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kTicksPerFrame = 20; // 30 frames a second in a timescale of 600

class KZVideoWriterTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        // Copying to the library is off by default; the tests about that copy turn it on
        // themselves.
        platform::UserDefaults::standard().setBool("dontCopyToCameraRoll", true);
        PhotoAlbum::resetForTesting();
        CameraAlertPresenter::install(alerts);
        // The GL bottom half red and the top half blue: the movie must show red at its top.
        scene->onDraw = [] {
            // The scissor limits each glClear to one half of the frame. It is switched off at the
            // end because it would otherwise clip later clears as well.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, kWidth, kHeight / 2);
            glClearColor(1, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glScissor(0, kHeight / 2, kWidth, kHeight - kHeight / 2);
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        };
        writer->setView(view);
        writer->setMusicOutput(platform::AudioPlayer::Output::Silent);
        // Outside real time a pass waits for the encoder, so the tests can demand exact frame
        // counts. The real-time test turns this on again.
        writer->setRealTime(false);
        writer->setStopCallbacks({[this] { ++willStop; }, [this] { ++didStop; }});
        view->setVideoWriter(writer);
        source->setReadyToRecord(true);
    }

    void TearDown() override {
        // The view lets go of the writer before the rest is torn down, so that no later pass can
        // reach it through the view.
        view->setVideoWriter(nullptr);
        CameraAlertPresenter::install(nullptr);
        PhotoAlbum::resetForTesting();
        GLViewTest::TearDown();
    }

    // Called before initializeMovieWithSize. In these tests source 0 is the microphone, 1 no sound
    // and 2 the music file, and filter 0 leaves the voice unfiltered.
    void setSound(int audioSource, int filter) {
        auto handler = SourceHandler::theHandler();
        handler->setCanCaptureAudio(true);
        handler->setAudioSource(audioSource);
        handler->setAudioFilter(filter);
    }

    // One recorded pass at `ticks` / 600 s on the source clock.
    void recordPass(std::int64_t ticks) {
        // The time is set before the pass, which stamps its picture with it; 20 ticks are 20 / 600
        // = 1/30 s.
        source->setVideoPresentationTime(platform::MediaTime::make(ticks, 600));
        // A fatal assertion in a helper returns from the helper alone, so the caller's loop still
        // goes on to its next frame.
        ASSERT_TRUE(pass());
    }

    // Frames first..last (inclusive) with the microphone sound that covers them.
    void recordWithMicrophone(int first, int last, double clockOffset = 0) {
        for (int frame = first; frame <= last; ++frame) {
            recordPass(std::int64_t(frame) * kTicksPerFrame);
            // 44100 / 30 = 1470 samples belong to one frame, a whole number, so the blocks join
            // without gap or drift. Frame 14 starts at sample 20580 and ends at 22050, exactly 0.5
            // s.
            const std::int64_t firstSample = std::int64_t(frame) * 1470;
            writer->processAudioSampleBuffer(recordingtest::microphoneBlock(firstSample, 1470, clockOffset));
            clock.advance(1.0 / 30);
        }
    }

    // Waits for the done state and for the callback, so neither is still on its way when a test
    // looks at the results. A test that records repeatedly has to zero didStop first, or the
    // earlier recording already meets that half of the condition.
    bool stopAndWait() {
        writer->stopRecording();
        return runUntil([this] { return writer->isDone() && didStop > 0; });
    }

    std::vector<std::string> albumFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(PhotoAlbum::directory())) names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<KZVideoWriter> writer = std::make_shared<KZVideoWriter>();
    int willStop = 0;
    int didStop = 0;
};

void expectStrictlyIncreasing(const std::vector<double>& times) {
    // Starts at the second entry, so an empty list or a single time passes. Tests that demand a
    // number of packets check it separately.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_LT(times[i - 1], times[i]) << "packet " << i;
}

// How long the movie's sound lasts, decoded.
double soundSeconds(const fs::path& movie) {
    std::string error;
    auto reader = platform::AssetReader::open(movie.string(), error);
    // A movie that cannot be opened or has no readable sound counts as 0 s, which then fails the
    // caller's length check.
    if (!reader || !reader->addAudioOutput(1) || !reader->startReading()) return 0;
    std::size_t samples = 0;
    while (auto buffer = reader->copyNextAudioBuffer()) samples += buffer->samples.size();
    // With one channel requested, the sample count divided by the rate is the length: 22050
    // samples are 0.5 s.
    return double(samples) / 44100;
}

// Whole seconds, cut off and not rounded, to be compared with the creation time stored in the
// movie.
std::int64_t wallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Fifteen frames at 30 a second: what the recordings below hold.
constexpr double kPictureSeconds = 15.0 / 30;
// AAC works in frames of 1024 samples: the sound may end up to one frame either side of the pictures.
constexpr double kSoundTolerance = 1024.0 / 44100 + 1e-3;

} // namespace

TEST(KZVideoWriterBitRate, IsElevenPointFourBitsPerPixel) {
    // 720 x 1280 = 921600 pixels, and 921600 x 11.4 = 10506240.
    EXPECT_DOUBLE_EQ(KZVideoWriter::averageBitRate(720, 1280), 10506240.0);
}

// One choice of sound and the number of channels the finished movie must have for it.
struct SoundCase {
    const char* name;
    int audioSource;
    int filter;
    bool setMusicURL;
    int expectedChannels; // 0: no sound track
};

class KZVideoWriterSound : public KZVideoWriterTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(KZVideoWriterSound, WritesH264AndTheSoundTrackTheChoiceAsksFor) {
    const SoundCase& sound = GetParam();
    // Read before the writer is initialized, so that it is a lower bound for the movie's creation
    // time; the upper bound is read after the movie is finished.
    const std::int64_t started = wallClockSeconds();
    setSound(sound.audioSource, sound.filter);
    writer->initializeMovieWithSize({kWidth, kHeight});
    // Initializing leaves the writer in the starting state. It counts as recording once frames
    // have come in, which is checked after the passes.
    ASSERT_TRUE(writer->isStarting());
    recordWithMicrophone(0, 14);
    EXPECT_TRUE(writer->isRecording());
    ASSERT_TRUE(stopAndWait());
    EXPECT_EQ(willStop, 1);
    EXPECT_TRUE(alerts->alerts.empty()) << alerts->alerts.front().message;

    const fs::path movie = writer->movieURL();
    ASSERT_FALSE(movie.empty());
    EXPECT_EQ(movie.parent_path(), PhotoAlbum::directory());
    // Nine digits and the four characters of ".mov" make 13.
    EXPECT_EQ(movie.filename().string().size(), 13u); // "%09d.mov"
    // The finished movie was moved into the album, so nothing may be left at the temporary place.
    EXPECT_FALSE(fs::exists(writer->temporaryURL()));

    const moviesamples::Probe probe = moviesamples::probe(movie);
    ASSERT_TRUE(probe.opened);
    ASSERT_EQ(probe.video.size(), 1u);
    EXPECT_EQ(probe.video[0].codec, "h264");
    EXPECT_EQ(probe.video[0].width, kWidth);
    EXPECT_EQ(probe.video[0].packetTimes.size(), 15u);
    expectStrictlyIncreasing(probe.video[0].packetTimes);
    EXPECT_GE(probe.creationTime, started) << "the movie says when it was recorded";
    EXPECT_LE(probe.creationTime, wallClockSeconds());
    if (sound.expectedChannels == 0) {
        EXPECT_TRUE(probe.audio.empty());
    } else {
        ASSERT_EQ(probe.audio.size(), 1u);
        EXPECT_EQ(probe.audio[0].codec, "aac");
        EXPECT_EQ(probe.audio[0].sampleRate, 44100);
        EXPECT_EQ(probe.audio[0].channels, sound.expectedChannels);
        // Fifteen blocks of 1470 samples are 22050, or 0.5 s. The tolerance is one AAC frame,
        // about 23 ms, plus 1 ms for rounding.
        EXPECT_NEAR(soundSeconds(movie), kPictureSeconds, kSoundTolerance) << "the sound lasts as long as the pictures";
        expectStrictlyIncreasing(probe.audio[0].packetTimes);
    }
}

// The plain microphone is written with two channels, a filtered voice with one. Choosing music
// without giving a file yields a movie without a sound track and no alert.
INSTANTIATE_TEST_SUITE_P(Choices, KZVideoWriterSound,
                         ::testing::Values(SoundCase{"Microphone", 0, 0, false, 2},
                                           SoundCase{"HighVoice", 0, 1, false, 1},
                                           SoundCase{"RobotVoice", 0, 6, false, 1},
                                           SoundCase{"NoSound", 1, 0, false, 0},
                                           SoundCase{"MusicWithoutFile", 2, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KZVideoWriterTest, TheMovieIsUprightAndGetsAThumbnailInTheAlbum) {
    setSound(1, 0);
    writer->initializeMovieWithSize({kWidth, kHeight});
    // Microphone blocks are handed over here too, though no sound was chosen; the writer has to
    // put up with them.
    recordWithMicrophone(0, 4);
    ASSERT_TRUE(stopAndWait());

    std::string error;
    auto reader = platform::AssetReader::open(writer->movieURL().string(), error);
    ASSERT_TRUE(reader) << error;
    ASSERT_TRUE(reader->addVideoOutput());
    ASSERT_TRUE(reader->startReading());
    auto frame = reader->copyNextVideoFrame();
    ASSERT_TRUE(frame);
    // Rows 4 and 43 lie equally far from the upper and lower edge and well away from the colour
    // change at row 24. The offset skips ten pixels of four bytes.
    const std::uint8_t* top = frame->row(4) + 10 * 4;
    const std::uint8_t* bottom = frame->row(kHeight - 5) + 10 * 4;
    // The limits are loose because the encoding is lossy, yet far enough apart to tell red from
    // blue.
    EXPECT_GT(top[2], 200);    // red at the top (BGRA)
    EXPECT_LT(top[0], 60);
    EXPECT_GT(bottom[0], 200); // blue at the bottom
    EXPECT_LT(bottom[2], 60);

    const fs::path thumbnailPath = PhotoAlbum::thePhotoAlbum()->thumbnailPathForURL(writer->movieURL());
    // A movie named 000000001.mov gets thumb000000001.jpg.
    EXPECT_EQ(thumbnailPath.filename().string(), "thumb" + writer->movieURL().stem().string() + ".jpg");
    EXPECT_TRUE(fs::exists(thumbnailPath));
    auto thumbnail = writer->thumbnail();
    ASSERT_TRUE(thumbnail);
    EXPECT_LE(std::max(thumbnail->width, thumbnail->height), KZVideoWriter::kThumbnailMaxSide);
    EXPECT_EQ(thumbnail->width, kWidth); // small movies are never enlarged
}

TEST_F(KZVideoWriterTest, EqualOrOlderFrameTimesAreDropped) {
    setSound(1, 0);
    writer->initializeMovieWithSize({kWidth, kHeight});
    // The times 0, 20 and 40 are appended. The second 20 equals the last appended time and 10 is
    // older than it, so both are dropped, which leaves three frames and two drops.
    recordPass(0);
    recordPass(20);
    recordPass(20);
    recordPass(10);
    recordPass(40);
    EXPECT_EQ(writer->appendedFrameCount(), 3);
    EXPECT_EQ(writer->droppedFrameCount(), 2);
    ASSERT_TRUE(stopAndWait());
    EXPECT_EQ(moviesamples::probe(writer->movieURL()).video.at(0).packetTimes.size(), 3u);
}

// In real time the passes do not wait for the encoder: a picture its queue has no room for is
// dropped and its buffer read into again, the others are handed over. Every appended picture is in
// the movie once, in its order, with its own pixels, never a neighbour's from a reused buffer.
TEST_F(KZVideoWriterTest, InRealTimeEveryAppendedPictureIsInTheMovieOnceInOrder) {
    constexpr int kPasses = 15;
    int level = 0;
    scene->onDraw = [&level] {
        glClearColor(level / 255.0f, level / 255.0f, level / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    setSound(1, 0);
    writer->setRealTime(true);
    writer->initializeMovieWithSize({kWidth, kHeight});
    for (int i = 0; i < kPasses; ++i) {
        // The level is set before the pass that draws it, so each picture carries its own number
        // as a shade of grey that can be read back from the movie.
        level = moviesamples::numberedLevel(i);
        recordPass(std::int64_t(i) * kTicksPerFrame);
        clock.advance(1.0 / 30);
    }
    const std::int64_t appended = writer->appendedFrameCount();
    // Each pass ends up in one of the two counts, so no picture disappears without being counted.
    EXPECT_EQ(appended + writer->droppedFrameCount(), kPasses);
    // The times rise steadily, so a full encoder queue is the one accepted reason for a drop.
    EXPECT_EQ(writer->droppedFrameCount(), writer->encoderBehindFrameCount());
    ASSERT_TRUE(stopAndWait());

    const std::vector<int> shown = moviesamples::numberedFramesShown(writer->movieURL());
    EXPECT_EQ(std::int64_t(shown.size()), appended);
    // Together with the equal count above, strictly rising numbers rule out a picture that is
    // repeated, swapped or overwritten by a neighbour.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i - 1], shown[i]) << "picture " << i;
}

TEST_F(KZVideoWriterTest, APauseWithTheMicrophoneIsTakenOutOfTheTimeline) {
    setSound(0, 0);
    writer->initializeMovieWithSize({kWidth, kHeight});
    recordWithMicrophone(0, 9);
    // pauseRecording is a toggle: this call pauses and the second one below resumes.
    writer->pauseRecording();
    EXPECT_TRUE(writer->paused());
    // The handler's UI is suppressed while recording, released during the pause and suppressed
    // again after it.
    EXPECT_FALSE(SourceHandler::theHandler()->suppressUI());
    const float beforePause = writer->recordTime();
    // Three seconds pass on the camera and microphone clocks; nothing is written meanwhile.
    clock.advance(3);
    // This pass falls into the pause. It still has to succeed, but must not lengthen the recorded
    // time.
    recordPass(30 * kTicksPerFrame);
    EXPECT_FLOAT_EQ(writer->recordTime(), beforePause);
    writer->pauseRecording();
    EXPECT_FALSE(writer->paused());
    EXPECT_TRUE(SourceHandler::theHandler()->suppressUI());
    // Ten frames and a pause of 3 s, worth 90 frames, put the clock at frame 100, or 3.33 s, where
    // the source times go on.
    for (int frame = 100; frame < 110; ++frame) {
        recordPass(std::int64_t(frame) * kTicksPerFrame);
        writer->processAudioSampleBuffer(recordingtest::microphoneBlock(std::int64_t(frame) * 1470, 1470, 0));
        clock.advance(1.0 / 30);
    }
    // Ten frames before and ten after the pause count, so the recorded time is 20 / 30 s.
    EXPECT_NEAR(writer->recordTime(), 20.0 / 30, 1e-3);
    ASSERT_TRUE(stopAndWait());

    const auto probe = moviesamples::probe(writer->movieURL());
    const auto& video = probe.video.at(0).packetTimes;
    ASSERT_EQ(video.size(), 20u);
    // Packets may be stored in decoding order, so the times are sorted before they are looked up
    // by position.
    std::vector<double> sorted = video;
    std::sort(sorted.begin(), sorted.end());
    // Entry 10 is the first picture after the pause: 3.333 - 3 = 0.333 s, just the slot that
    // follows frame 9.
    EXPECT_NEAR(sorted[10], 100.0 / 30 - 3, 0.01); // frame 100 at 3.33 s comes 3 s earlier
    EXPECT_NEAR(sorted.back(), 109.0 / 30 - 3, 0.01);
    const auto& audio = probe.audio.at(0).packetTimes;
    // Had the pause stayed in the sound, its last packets would lie beyond 3 s.
    EXPECT_LT(*std::max_element(audio.begin(), audio.end()), 1.0);
}

TEST_F(KZVideoWriterTest, StoppingBeforeTheFirstFrameReportsItAndLeavesNothing) {
    setSound(0, 0);
    writer->initializeMovieWithSize({kWidth, kHeight});
    // With no frame written there is no movie to finish. The stop still runs to its end with both
    // callbacks, but it raises one alert and leaves neither a temporary file nor an album entry.
    ASSERT_TRUE(stopAndWait());
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Recording Error");
    EXPECT_EQ(alerts->alerts[0].message, "Error when finishing recording.");
    EXPECT_EQ(alerts->alerts[0].cancelButton, "OK");
    EXPECT_EQ(willStop, 1);
    EXPECT_TRUE(writer->movieURL().empty());
    EXPECT_FALSE(fs::exists(writer->temporaryURL()));
    EXPECT_TRUE(albumFiles().empty());
}

TEST_F(KZVideoWriterTest, AnAbortDeletesTheHalfWrittenFileAndEndsTheRecording) {
    setSound(0, 0);
    writer->initializeMovieWithSize({kWidth, kHeight});
    recordWithMicrophone(0, 5);
    // Makes sure a file exists before the abort, so that its absence afterwards shows that it was
    // deleted.
    ASSERT_TRUE(fs::exists(writer->temporaryURL()));
    writer->abortRecording();
    // The writer is done as soon as abortRecording returns, whereas the stop callback is awaited
    // through the run loop further down.
    EXPECT_TRUE(writer->isDone());
    EXPECT_FALSE(fs::exists(writer->temporaryURL()));
    // A pass after the abort records nothing and does not touch the released buffers.
    recordPass(10 * kTicksPerFrame);
    // Frames 0 to 5 were appended; the pass after the abort must not add a seventh.
    EXPECT_EQ(writer->appendedFrameCount(), 6);
    ASSERT_TRUE(runUntil([this] { return didStop == 1; }));
    EXPECT_EQ(willStop, 1);
    EXPECT_TRUE(albumFiles().empty());
}

class KZVideoWriterMusic : public KZVideoWriterTest {
protected:
    // Chooses the music source and the place in the file to start from, given in seconds: 0.25
    // becomes 150 ticks of 1/600 s.
    void useMusic(const fs::path& file, double position = 0) {
        setSound(2, 0);
        auto handler = SourceHandler::theHandler();
        handler->setMusicURL(file);
        handler->setMusicPosition(platform::MediaTime::make(std::llround(position * 600), 600));
    }

    // Frames timed by the music player, as the sources do while music is recorded.
    void recordMusicFrames(int count) {
        // The music may end the recording while this loop runs, so it stops making passes once the
        // writer is finishing or done. The count is just an upper bound.
        for (int i = 0; i < count && !writer->isFinishing() && !writer->isDone(); ++i) {
            // The writer's music time becomes the stamp of the next picture, which keeps pictures
            // and sound on one clock.
            source->setVideoPresentationTime(writer->audioTime());
            ASSERT_TRUE(pass());
            clock.advance(1.0 / 30);
            // Gives the main loop a turn in each round, so that work queued there, such as the
            // reaction to the end of the music, can happen between passes.
            platform::RunLoop::main().runOnce();
        }
    }

    fs::path musicFile = home.path() / "music.wav";
};

TEST_F(KZVideoWriterMusic, TheEndOfTheMusicEndsTheRecordingAndAPauseShiftsNothing) {
    // One second of sound, started at 0.25 s, leaves 0.75 s to record.
    recordingtest::writeSineWav(musicFile, 1.0, 44100, 2, 330);
    useMusic(musicFile, 0.25);
    writer->initializeMovieWithSize({kWidth, kHeight});
    EXPECT_FALSE(writer->isRecording()); // idle until the music is positioned
    ASSERT_TRUE(runUntil([this] { return writer->isStarting(); }));
    EXPECT_TRUE(writer->hasAudioTime());
    // Six frames are about 0.2 s, so the pause falls in the middle of the music and not at its
    // end.
    recordMusicFrames(6);
    writer->pauseRecording();
    clock.advance(3);
    writer->pauseRecording();
    // About 0.55 s of music is left, some 17 frames. Sixty is well above that, so the recording
    // has to stop by itself and not because the frames run out.
    recordMusicFrames(60);
    ASSERT_TRUE(runUntil([this] { return writer->isDone() && didStop > 0; }));
    EXPECT_EQ(willStop, 1);
    EXPECT_TRUE(alerts->alerts.empty());

    const auto probe = moviesamples::probe(writer->movieURL());
    ASSERT_EQ(probe.audio.size(), 1u);
    EXPECT_EQ(probe.audio[0].channels, 2);
    std::vector<double> video = probe.video.at(0).packetTimes;
    std::sort(video.begin(), video.end());
    // 0.75 s of music were left after the position; the paused 3 s are not in the movie.
    EXPECT_NEAR(video.back(), 0.75, 0.1);
    // A pause left in the timeline would appear as a gap of about 3 s between two neighbouring
    // pictures; a tenth of a second allows for three frames.
    for (std::size_t i = 1; i < video.size(); ++i) EXPECT_LT(video[i] - video[i - 1], 0.1);
}

TEST_F(KZVideoWriterMusic, MusicThatCannotBeUsedEndsTheRecordingAtOnceNamingTheFile) {
    {
        // A movie written without sound settings has no audio track to use as music. The scope
        // ends before the loop, so the file is complete when it is opened.
        platform::AssetWriter silentMovie(home.path() / "pictures.mov", {32, 32, 100000}, std::nullopt);
        ASSERT_TRUE(moviesamples::writeMovie(silentMovie));
    }
    std::ofstream(home.path() / "noise.mp3") << std::string(4096, 'x');
    // Three different failures must end alike: a readable file without sound, bytes that are not
    // audio at all, and a file that does not exist.
    for (const char* name : {"pictures.mov", "noise.mp3", "missing.aif"}) {
        SCOPED_TRACE(name);
        alerts->alerts.clear();
        // Both counters start afresh for each file, so that exactly one callback of each kind can
        // be demanded per recording.
        willStop = didStop = 0;
        useMusic(home.path() / name);
        writer->initializeMovieWithSize({kWidth, kHeight});
        ASSERT_TRUE(runUntil([this] { return didStop == 1; }));
        EXPECT_EQ(willStop, 1);
        EXPECT_TRUE(writer->isDone());
        ASSERT_EQ(alerts->alerts.size(), 1u);
        EXPECT_EQ(alerts->alerts[0].message,
                  "Error when recording video. The music file cannot be used: " + std::string(name) + ".");
        EXPECT_TRUE(albumFiles().empty());
    }
}

// AIFF is what the application writes its own sounds in.
TEST_F(KZVideoWriterMusic, AiffMusicIsRecorded) {
    recordingtest::writeSineAiff(home.path() / "music.aif", 0.5, 22050, 1, 330);
    useMusic(home.path() / "music.aif");
    writer->initializeMovieWithSize({kWidth, kHeight});
    // Also ends when the recording has already failed, so that the next assertion can show the
    // alert's message without a long wait first.
    ASSERT_TRUE(runUntil([this] { return writer->isStarting() || didStop > 0; }));
    ASSERT_TRUE(alerts->alerts.empty()) << alerts->alerts[0].message;
    recordMusicFrames(60);
    ASSERT_TRUE(runUntil([this] { return writer->isDone() && didStop > 0; }));
    EXPECT_TRUE(alerts->alerts.empty());
    const auto probe = moviesamples::probe(writer->movieURL());
    ASSERT_EQ(probe.audio.size(), 1u);
    // The tone lasts 0.5 s and is written at 22050 samples a second, so a mistake in converting
    // the rate would halve or double the length.
    EXPECT_NEAR(soundSeconds(writer->movieURL()), 0.5, 0.1);
}

TEST_F(KZVideoWriterTest, ARobotVoiceWithoutItsCarrierLeavesTheVoiceAsItIsAndStillFinishes) {
    fs::create_directories(home.path() / "empty-bundle");
    // The bundle folder is a process-wide setting; pointing it at an empty folder takes the robot
    // voice's carrier sound away.
    platform::BundleResources::setFolderForTesting(home.path() / "empty-bundle");
    setSound(0, 6);
    writer->initializeMovieWithSize({kWidth, kHeight});
    recordWithMicrophone(0, 14);
    const bool finished = stopAndWait();
    // The folder is put back before the result is asserted. A failed assertion returns at once and
    // would leave the empty folder in place for later tests.
    platform::BundleResources::setFolderForTesting({});
    ASSERT_TRUE(finished);
    EXPECT_TRUE(alerts->alerts.empty());
    const auto probe = moviesamples::probe(writer->movieURL());
    ASSERT_EQ(probe.audio.size(), 1u);
    // The movie keeps the single channel of a filtered voice even though the filter could not do
    // its work.
    EXPECT_EQ(probe.audio[0].channels, 1);
    EXPECT_GT(probe.audio[0].packetTimes.size(), 5u);
}

TEST_F(KZVideoWriterTest, TheLibraryGetsACopyUnlessTheSettingSaysNo) {
    // The same writer records twice, which also shows that it can be initialized again after it is
    // done.
    for (const bool dontCopy : {true, false}) {
        SCOPED_TRACE(dontCopy);
        platform::UserDefaults::standard().setBool("dontCopyToCameraRoll", dontCopy);
        setSound(1, 0);
        didStop = 0;
        writer->initializeMovieWithSize({kWidth, kHeight});
        recordWithMicrophone(0, 3);
        ASSERT_TRUE(stopAndWait());
        const fs::path copy = platform::Directories::movieLibrary() / writer->movieURL().filename();
        EXPECT_EQ(fs::exists(copy), !dontCopy);
    }
}

// The sound reaches the filter all at once just before the stop, so that most of it still waits in
// the filter's queue when the recording ends: none of it may be lost.
TEST_F(KZVideoWriterTest, AFilteredMovieKeepsTheSoundStillQueuedAtTheStop) {
    for (const int filter : {3, 6}) {
        SCOPED_TRACE(filter);
        setSound(0, filter);
        didStop = 0;
        writer->initializeMovieWithSize({kWidth, kHeight});
        // The pictures come first and without sound. The fifteen blocks then follow in one go,
        // with the stop right behind them.
        for (int frame = 0; frame < 15; ++frame) {
            recordPass(std::int64_t(frame) * kTicksPerFrame);
            clock.advance(1.0 / 30);
        }
        for (int frame = 0; frame < 15; ++frame)
            writer->processAudioSampleBuffer(recordingtest::microphoneBlock(std::int64_t(frame) * 1470, 1470, 0));
        ASSERT_TRUE(stopAndWait());
        EXPECT_TRUE(alerts->alerts.empty());
        // The full half second must be there; blocks dropped from the queue would shorten it by
        // 1/30 s each, more than the tolerance.
        EXPECT_NEAR(soundSeconds(writer->movieURL()), kPictureSeconds, kSoundTolerance);
    }
}

TEST_F(KZVideoWriterTest, TheLibraryCopyIsMadeOffTheMainThreadBeforeTheRecordingEnds) {
    platform::UserDefaults::standard().setBool("dontCopyToCameraRoll", false);
    setSound(1, 0);
    writer->initializeMovieWithSize({kWidth, kHeight});
    recordWithMicrophone(0, 3);
    // Hold the finishing queue: the main thread moves the movie into the album and goes on.
    platform::Semaphore held(0);
    // Blocks the queue until it is signalled. The task holds a reference to the local semaphore,
    // which therefore has to outlive it.
    KZVideoWriter::finishingQueue().async([&held] { held.wait(); });
    writer->stopRecording();
    const bool moved = runUntil([this] { return !writer->movieURL().empty(); });
    const fs::path copy = platform::Directories::movieLibrary() / writer->movieURL().filename();
    // What can be seen while the queue is held is stored now and asserted later, after the
    // release.
    const bool copiedMeanwhile = fs::exists(copy);
    const bool doneMeanwhile = writer->isDone();
    // The signal comes before the first assertion, because an early return would destroy the
    // semaphore while the queue still waits on it and leave the queue stuck.
    held.signal();
    ASSERT_TRUE(moved);
    EXPECT_FALSE(copiedMeanwhile);
    EXPECT_FALSE(doneMeanwhile) << "the recording ends after its copy";
    ASSERT_TRUE(runUntil([this] { return writer->isDone() && didStop > 0; }));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(writer->libraryCopyFailure().empty());
}

TEST_F(KZVideoWriterTest, FailuresSayWhyAndACopyFailureIsNoRecordingError) {
    // Each case blocks one target folder. Without the album folder there is no movie and the
    // recording itself fails; without the library folder the movie stays in the album and just the
    // copy is reported.
    const struct {
        const char* name;
        const char* blocked; // under the home
        bool movieKept;
        const char* title;
        const char* message;
    } cases[] = {
        {"album", "Documents", false, "Recording Error", "Error during recording. Not a directory."},
        {"photo library", "Videos", true, "Couldn't save movie to camera roll.", "Not a directory."},
    };
    platform::UserDefaults::standard().setBool("dontCopyToCameraRoll", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are removed so that a movie or copy from the previous case cannot influence
        // this one, and so that the name is free to be blocked.
        fs::remove_all(home.path() / "Documents");
        fs::remove_all(home.path() / "Videos");
        blockFolder(home.path(), c.blocked);
        PhotoAlbum::resetForTesting();
        alerts->alerts.clear();
        didStop = 0;
        setSound(1, 0);
        writer->initializeMovieWithSize({kWidth, kHeight});
        recordWithMicrophone(0, 3);
        // A blocked folder may already have ended the recording during the passes, so it is
        // stopped only if it is still running.
        if (writer->isRecording()) writer->stopRecording();
        ASSERT_TRUE(runUntil([this] { return writer->isDone() && didStop > 0; }));

        ASSERT_EQ(alerts->alerts.size(), 1u);
        EXPECT_EQ(alerts->alerts[0].title, c.title);
        EXPECT_EQ(alerts->alerts[0].message, c.message);
        EXPECT_EQ(writer->movieURL().empty(), !c.movieKept);
        if (c.movieKept) {
            EXPECT_TRUE(fs::exists(writer->movieURL()));
            EXPECT_TRUE(writer->failureMessage().empty());
            // The stored reason has no full stop; the alert's message adds one.
            EXPECT_EQ(writer->libraryCopyFailure(), "Not a directory");
        } else {
            EXPECT_EQ(writer->failureMessage(), c.message);
        }
        // Takes the block away again, so that the folder's name is free for the next case and,
        // after the last one, for the teardown.
        fs::remove(home.path() / c.blocked);
    }
}
