/*
 * Drives the movie writer through its whole life and then inspects the file it left. A typical
 * test builds a writer on a path in a temporary home, starts it, appends frames or sound, waits
 * for the finish, and reads the movie back with the probe or by decoding its numbered frames.
 * Other tests stop halfway to check refusals, cancelling, destruction, preparation on a second
 * thread and a full disk. The last two cover the frame pool that supplies the writer's pictures.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <thread>

#include "MovieSamples.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/VideoFramePool.h"
#include "tests/support/TempHome.h"

using platform::AssetWriter;
using Result = AssetWriter::AppendResult;
namespace ms = moviesamples;

namespace {

class AssetWriterTest : public TempHomeTest {
protected:
    std::filesystem::path moviePath(const char* name = "movie.mov") const { return homePath() / name; }
    // The third setting grows with the picture area: 64x48 gives 64 * 11.4 * 48 = 35020.8. Sizes
    // pass through unchecked, so tests can ask for odd or unusable ones.
    static AssetWriter::VideoSettings video(int width, int height) {
        return {width, height, width * 11.4 * height, platform::VideoFrame::Format::BGRA, 30};
    }
};

// The channels are what the movie is asked to hold, and no value means no sound track. The input
// rate and input channels describe the samples fed in, which the writer has to convert.
struct TrackCase {
    int width, height;
    std::optional<int> channels;
    int inputRate, inputChannels;
};

class AssetWriterTracks : public AssetWriterTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(AssetWriterTracks, WritesH264AndTheAskedSoundTrack) {
    const TrackCase c = GetParam();
    std::optional<AssetWriter::AudioSettings> audio;
    if (c.channels) audio = AssetWriter::AudioSettings{*c.channels};
    AssetWriter writer(moviePath(), video(c.width, c.height), audio);
    // Ten frames at 30 per second, each with a matching slice of sound when the writer has a sound
    // track.
    ASSERT_TRUE(ms::writeMovie(writer, {10, 30, c.inputRate, c.inputChannels})) << writer.error() << writer.lastRefusal();

    ms::Probe p = ms::probe(moviePath());
    ASSERT_TRUE(p.opened);
    EXPECT_NE(p.container.find("mov"), std::string::npos);
    ASSERT_EQ(p.video.size(), 1u);
    EXPECT_EQ(p.video[0].codec, "h264");
    EXPECT_EQ(p.video[0].pixelFormat, "yuv420p");
    EXPECT_EQ(p.video[0].width, c.width);
    EXPECT_EQ(p.video[0].height, c.height);
    ASSERT_EQ(p.video[0].packetTimes.size(), 10u);
    // writeMovie starts its session at 5.0 s, so a first packet at zero shows that the session
    // start is subtracted from the frame times.
    EXPECT_NEAR(p.video[0].packetTimes.front(), 0.0, 1e-6) << "the session start is time zero";
    for (std::size_t i = 1; i < p.video[0].packetTimes.size(); ++i) {
        // The probe lists times in file order, so a strict increase also rules out frames stored
        // out of display order.
        EXPECT_GT(p.video[0].packetTimes[i], p.video[0].packetTimes[i - 1]);
        EXPECT_NEAR(p.video[0].packetTimes[i], i / 30.0, 1e-3);
    }
    if (!c.channels) {
        EXPECT_TRUE(p.audio.empty());
        return;
    }
    ASSERT_EQ(p.audio.size(), 1u);
    EXPECT_EQ(p.audio[0].codec, "aac");
    // The track has this rate whatever came in; the cases feed 48000, 44100 and 22050.
    EXPECT_EQ(p.audio[0].sampleRate, 44100);
    EXPECT_EQ(p.audio[0].channels, *c.channels);
    EXPECT_GE(p.audio[0].packetTimes.size(), 10u) << "1/3 s of sound is about 14 AAC frames";
}

// The cases cover stereo kept, stereo mixed down to mono, mono at the track's own rate, mono at
// half that rate spread to stereo, and no sound at all.
INSTANTIATE_TEST_SUITE_P(Layouts, AssetWriterTracks,
                         ::testing::Values(TrackCase{64, 48, 2, 48000, 2}, TrackCase{64, 48, 1, 48000, 2},
                                           TrackCase{160, 120, 1, 44100, 1}, TrackCase{160, 120, 2, 22050, 1},
                                           TrackCase{64, 48, std::nullopt, 44100, 1}));

TEST_F(AssetWriterTest, RefusesFramesWhoseTimeDoesNotIncrease) {
    AssetWriter writer(moviePath(), video(64, 48), std::nullopt);
    ASSERT_TRUE(writer.startWriting());
    // No session is started by hand here, so the first appended frame, at 1.0, sets the session
    // start.
    auto frame = writer.pixelBufferPool().frame();
    ms::fillQuadrants(*frame);
    struct Step {
        double time;
        Result expected;
    };
    // The refused times are one equal to the last frame, one between the session start and the
    // last frame, and one before the session start. The closing 1.2 shows that refusals leave the
    // last accepted time at 1.1.
    const Step steps[] = {{1.0, Result::Appended}, {1.1, Result::Appended}, {1.1, Result::Refused},
                          {1.05, Result::Refused}, {0.5, Result::Refused}, {1.2, Result::Appended}};
    for (const Step& step : steps) {
        EXPECT_EQ(writer.appendPixelBuffer(*frame, step.time), step.expected) << step.time;
        if (step.expected == Result::Refused) {
            EXPECT_NE(writer.lastRefusal().find("AssetWriter: refused a frame"), std::string::npos);
        }
    }
    // The accepted frame at 1.2 does not clear the text, so this still reads the refusal of 0.5.
    EXPECT_NE(writer.lastRefusal().find("before the session start"), std::string::npos) << writer.lastRefusal();
    EXPECT_EQ(writer.status(), AssetWriter::Status::Writing) << "a refusal does not fail the movie";
    ASSERT_TRUE(ms::finishAndWait(writer)) << writer.error();
    ms::Probe p = ms::probe(moviePath());
    ASSERT_EQ(p.video.size(), 1u);
    ASSERT_EQ(p.video[0].packetTimes.size(), 3u);
    // The three accepted frames were at 1.0, 1.1 and 1.2, so the third lies 0.2 s after the
    // session start.
    EXPECT_NEAR(p.video[0].packetTimes[2], 0.2, 1e-3);
}

// A handed-over frame is converted on the writer's thread while the next one is being filled from
// the same pool: each must reach the movie once, in order, with its own pixels, and a frame refused
// while the encoder is behind stays the caller's to offer again.
TEST_F(AssetWriterTest, HandedOverFramesReachTheMovieOnceEachInOrderWithTheirOwnPixels) {
    // The count must stay at 16 or below: numberedLevel(14) is 230 and fits a byte, but index 16
    // would give 260 and wrap round.
    constexpr int kFrames = 15; // more than the queue holds
    AssetWriter writer(moviePath(), video(ms::kNumberedWidth, ms::kNumberedHeight), std::nullopt);
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(0);
    // A weak pointer watches the last frame without keeping it alive, so it can tell when the
    // writer has let go.
    std::weak_ptr<const platform::VideoFrame> lastHandedOver;
    for (int i = 0; i < kFrames; ++i) {
        std::shared_ptr<platform::VideoFrame> frame = writer.pixelBufferPool().frame();
        std::fill(frame->data(), frame->data() + frame->bytesPerRow() * frame->height(),
                  std::uint8_t(ms::numberedLevel(i)));
        const platform::MediaTime time = platform::MediaTime::make(i, 30);
        Result result;
        // A refused frame is offered again with the same pixels and time once there is room. A
        // failure also leaves the loop, and the assertion after it catches that.
        while ((result = writer.appendHandedOverPixelBuffer(frame, time)) == Result::Refused) {
            EXPECT_NE(writer.lastRefusal().find("the encoder is behind"), std::string::npos) << writer.lastRefusal();
            ASSERT_TRUE(writer.waitUntilReadyForMoreVideoData());
        }
        ASSERT_EQ(result, Result::Appended) << writer.error();
        lastHandedOver = frame;
    }
    // The time would be the next valid one, so the missing frame is the only reason left for the
    // refusal.
    EXPECT_EQ(writer.appendHandedOverPixelBuffer(nullptr, platform::MediaTime::make(kFrames, 30)), Result::Refused);
    ASSERT_TRUE(ms::finishAndWait(writer)) << writer.error();
    EXPECT_TRUE(lastHandedOver.expired()) << "the writer lets go of a frame once it is converted";
    EXPECT_GT(writer.pixelBufferPool().idleFrameCount(), 0) << "converted frames go back to the pool";

    std::vector<int> expected(kFrames);
    std::iota(expected.begin(), expected.end(), 0);
    // Comparing the whole list catches a lost, repeated or swapped frame, and also one whose
    // pixels were overwritten by a later fill.
    EXPECT_EQ(ms::numberedFramesShown(moviePath()), expected);
}

TEST_F(AssetWriterTest, TakesMediaTimesInAnyTimescale) {
    AssetWriter writer(moviePath(), video(64, 48), std::nullopt);
    ASSERT_TRUE(writer.startWriting());
    // 600/600 is one second. The accepted frames at 600/600, 1001/1000 and 61/60 therefore land at
    // 0, 0.001 and about 0.0167 s, and the invalid time between them must not disturb the order.
    writer.startSession(platform::MediaTime::make(600, 600));
    auto frame = writer.pixelBufferPool().frame();
    ms::fillQuadrants(*frame);
    EXPECT_EQ(writer.appendPixelBuffer(*frame, 600, 600), Result::Appended);
    EXPECT_EQ(writer.appendPixelBuffer(*frame, 1001, 1000), Result::Appended);
    EXPECT_EQ(writer.appendPixelBuffer(*frame, platform::MediaTime{}), Result::Refused) << "invalid time";
    EXPECT_EQ(writer.appendPixelBuffer(*frame, 61, 60), Result::Appended);
    ASSERT_TRUE(ms::finishAndWait(writer)) << writer.error();
    ms::Probe p = ms::probe(moviePath());
    ASSERT_EQ(p.video[0].packetTimes.size(), 3u);
    EXPECT_NEAR(p.video[0].packetTimes[1], 0.001, 1e-4);
    EXPECT_NEAR(p.video[0].packetTimes[2], 1.0 / 60, 1e-4);
}

TEST_F(AssetWriterTest, RefusesSoundOutsideTheSessionOrGoingBack) {
    AssetWriter writer(moviePath(), video(64, 48), AssetWriter::AudioSettings{2});
    auto pcm = ms::sine(440, 44100, 1, 1024);
    EXPECT_EQ(writer.appendAudio(pcm.data(), 1024, 44100, 1, 0.0), Result::Refused) << "not writing yet";
    ASSERT_TRUE(writer.startWriting());
    // Writing has started but no frame has set the session start, and sound does not set it by
    // itself. The frame at 2.0 below does, after which sound at 2.0 is taken.
    EXPECT_EQ(writer.appendAudio(pcm.data(), 1024, 44100, 1, 0.0), Result::Refused);
    EXPECT_NE(writer.lastRefusal().find("session"), std::string::npos);
    auto frame = writer.pixelBufferPool().frame();
    ms::fillQuadrants(*frame);
    ASSERT_EQ(writer.appendPixelBuffer(*frame, 2.0), Result::Appended);
    EXPECT_EQ(writer.appendAudio(pcm.data(), 1024, 44100, 1, 2.0), Result::Appended);
    EXPECT_EQ(writer.appendAudio(pcm.data(), 1024, 44100, 1, 2.0), Result::Refused);
    EXPECT_NE(writer.lastRefusal().find("not later"), std::string::npos) << writer.lastRefusal();
    EXPECT_EQ(writer.appendAudio(pcm.data(), 1024, 44100, 7, 3.0), Result::Appended) << "any channel count";
    // Time 4.0 is later than all the sound before it, so only the zero frame count here, and the
    // zero rate in the next call, can cause the refusals.
    EXPECT_EQ(writer.appendAudio(pcm.data(), 0, 44100, 1, 4.0), Result::Refused) << "empty";
    EXPECT_EQ(writer.appendAudio(pcm.data(), 1024, 0, 1, 4.0), Result::Refused) << "no rate";
    ASSERT_TRUE(ms::finishAndWait(writer)) << writer.error();
    ms::Probe p = ms::probe(moviePath());
    ASSERT_EQ(p.audio.size(), 1u);
    // The gap between 2.0 + 1024 samples and 3.0 is filled with silence: about a second of AAC frames.
    EXPECT_GE(p.audio[0].packetTimes.size(), 43u);
}

TEST_F(AssetWriterTest, CancelDeletesTheHalfWrittenFile) {
    AssetWriter writer(moviePath(), video(64, 48), AssetWriter::AudioSettings{1});
    ASSERT_TRUE(writer.startWriting());
    auto frame = writer.pixelBufferPool().frame();
    ms::fillQuadrants(*frame);
    ASSERT_EQ(writer.appendPixelBuffer(*frame, 0.0), Result::Appended);
    ASSERT_TRUE(std::filesystem::exists(moviePath()));
    writer.cancelWriting();
    EXPECT_FALSE(std::filesystem::exists(moviePath()));
    EXPECT_EQ(writer.status(), AssetWriter::Status::Cancelled);
    // The time is later than the last frame, so it is the cancelled state that refuses it.
    EXPECT_EQ(writer.appendPixelBuffer(*frame, 1.0), Result::Refused);
}

TEST_F(AssetWriterTest, AWriterDroppedWhileWritingLeavesNoFile) {
    {
        // The inner scope runs the writer's destructor before the file is looked for.
        AssetWriter writer(moviePath(), video(64, 48), std::nullopt);
        ASSERT_TRUE(writer.startWriting());
    }
    EXPECT_FALSE(std::filesystem::exists(moviePath()));
}

TEST_F(AssetWriterTest, OddSizesLoseTheirLastColumnAndRow) {
    AssetWriter writer(moviePath(), video(65, 49), std::nullopt);
    // The sizes are rounded down to even numbers, 65x49 to 64x48, because yuv420p stores colour at
    // half the width and height. They are known before writing starts.
    EXPECT_EQ(writer.encodedWidth(), 64);
    EXPECT_EQ(writer.encodedHeight(), 48);
    EXPECT_EQ(writer.pixelBufferPool().width(), 65) << "the frames keep the caller's size";
    ASSERT_TRUE(ms::writeMovie(writer, {5})) << writer.error();
    ms::Probe p = ms::probe(moviePath());
    ASSERT_EQ(p.video.size(), 1u);
    EXPECT_EQ(p.video[0].width, 64);
    EXPECT_EQ(p.video[0].height, 48);
}

TEST_F(AssetWriterTest, RefusesUnusableSettingsAtStart) {
    struct Case {
        int width, height, channels;
    };
    // A channel count of 0 stands for no sound track, so the first three cases fail on the picture
    // size alone and the last on its three channels.
    for (Case c : {Case{1, 1, 0}, Case{64, 0, 0}, Case{9000, 64, 0}, Case{64, 48, 3}}) {
        std::optional<AssetWriter::AudioSettings> audio;
        if (c.channels) audio = AssetWriter::AudioSettings{c.channels};
        AssetWriter writer(moviePath(), video(c.width, c.height), audio);
        EXPECT_FALSE(writer.startWriting());
        EXPECT_EQ(writer.status(), AssetWriter::Status::Failed);
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(writer.error().rfind("AssetWriter: ", 0), 0u) << writer.error();
        EXPECT_FALSE(std::filesystem::exists(moviePath()));
    }
}

// A recording prepares its writer ahead on another thread: nothing may reach the disk before
// startWriting, the first frames must find the pool filled, and the movie must be whole.
TEST_F(AssetWriterTest, PreparedAheadTheWriterStartsWithNothingLeftToOpen) {
    AssetWriter writer(moviePath(), video(ms::kNumberedWidth, ms::kNumberedHeight), AssetWriter::AudioSettings{2});
    // The thread is joined at once: this test is about preparing on another thread, not about a
    // race, and the checks below need the preparation finished.
    std::thread preparing([&] { EXPECT_TRUE(writer.prepare()); });
    preparing.join();
    EXPECT_FALSE(std::filesystem::exists(moviePath()));
    // Preparing does not change the status, so writeMovie can still make the one call to
    // startWriting.
    EXPECT_EQ(writer.status(), AssetWriter::Status::Unknown);
    EXPECT_EQ(writer.pixelBufferPool().idleFrameCount(), AssetWriter::kPreparedVideoFrames);
    EXPECT_TRUE(writer.prepare()) << "a second preparation changes nothing";
    EXPECT_EQ(writer.pixelBufferPool().idleFrameCount(), AssetWriter::kPreparedVideoFrames);
    ASSERT_TRUE(ms::writeMovie(writer, {6})) << writer.error();
    ms::Probe p = ms::probe(moviePath());
    ASSERT_EQ(p.video.size(), 1u);
    EXPECT_EQ(p.video[0].packetTimes.size(), 6u);
    EXPECT_EQ(p.audio.size(), 1u);
}

// The preparation and the start race as the first picture comes early; either order gives one movie.
TEST_F(AssetWriterTest, AStartDuringThePreparationWaitsForIt) {
    AssetWriter writer(moviePath(), video(ms::kNumberedWidth, ms::kNumberedHeight), std::nullopt);
    std::thread preparing([&] { writer.prepare(); });
    const bool started = writer.startWriting();
    // Join before asserting: a failed ASSERT returns from the test, and destroying a thread that
    // is still joinable ends the process.
    preparing.join();
    ASSERT_TRUE(started) << writer.error();
    EXPECT_EQ(writer.status(), AssetWriter::Status::Writing);
    writer.startSession(0);
    for (int i = 0; i < 3; ++i) {
        auto frame = writer.pixelBufferPool().frame();
        std::fill(frame->data(), frame->data() + frame->bytesPerRow() * frame->height(),
                  std::uint8_t(ms::numberedLevel(i)));
        // No retry here, unlike in the longer test: these three frames must be taken at the first
        // offer.
        ASSERT_EQ(writer.appendHandedOverPixelBuffer(frame, platform::MediaTime::make(i, 30)), Result::Appended);
    }
    ASSERT_TRUE(ms::finishAndWait(writer)) << writer.error();
    EXPECT_EQ(ms::numberedFramesShown(moviePath()), (std::vector<int>{0, 1, 2}));
}

TEST_F(AssetWriterTest, APreparationThatFailsOrComesAfterACancelStartsNothing) {
    AssetWriter unusable(moviePath(), video(1, 1), std::nullopt);
    EXPECT_FALSE(unusable.prepare());
    // A failed preparation leaves neither status nor file behind; the later start reports the bad
    // size.
    EXPECT_EQ(unusable.status(), AssetWriter::Status::Unknown) << "only the start fails the writer";
    EXPECT_FALSE(unusable.startWriting());
    EXPECT_NE(unusable.error().find("unusable movie size 1x1"), std::string::npos) << unusable.error();

    AssetWriter cancelled(moviePath(), video(64, 48), std::nullopt);
    // Cancelling before any start is final: neither preparing nor starting works afterwards.
    cancelled.cancelWriting();
    EXPECT_FALSE(cancelled.prepare());
    EXPECT_FALSE(cancelled.startWriting());
    EXPECT_FALSE(std::filesystem::exists(moviePath()));
}

TEST_F(AssetWriterTest, TheMovieSaysWhenItsWritingStarted) {
    using std::chrono::system_clock;
    // The movie's time is read back in whole seconds, so the bounds are cut the same way. With
    // 100.9 kept as it is, a movie stamped at 100.95 would read 100 and seem to come before it.
    const auto seconds = [](system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    const std::int64_t before = seconds(system_clock::now());
    AssetWriter writer(moviePath(), video(64, 48), AssetWriter::AudioSettings{1});
    ASSERT_TRUE(ms::writeMovie(writer)) << writer.error();
    const std::int64_t after = seconds(system_clock::now());
    const ms::Probe probe = ms::probe(moviePath());
    ASSERT_TRUE(probe.opened);
    EXPECT_GE(probe.creationTime, before);
    EXPECT_LE(probe.creationTime, after);
}

TEST_F(AssetWriterTest, AFrameOfAnotherSizeIsRefused) {
    AssetWriter writer(moviePath(), video(64, 48), std::nullopt);
    ASSERT_TRUE(writer.startWriting());
    // Each frame differs from the settings in one respect only, the width here and the pixel
    // format in the next.
    platform::VideoFrame wrongSize(32, 48, platform::VideoFrame::Format::BGRA);
    platform::VideoFrame wrongFormat(64, 48, platform::VideoFrame::Format::RGBA);
    EXPECT_EQ(writer.appendPixelBuffer(wrongSize, 0.0), Result::Refused);
    EXPECT_EQ(writer.appendPixelBuffer(wrongFormat, 0.0), Result::Refused);
    writer.cancelWriting();
}

TEST_F(AssetWriterTest, AFullDiskFailsWithTheSystemReason) {
    // The link is removed by the writer's clean-up, never the device behind it.
    std::filesystem::create_symlink("/dev/full", moviePath());
    AssetWriter writer(moviePath(), video(160, 120), AssetWriter::AudioSettings{2});
    // The header may already fail; otherwise the frames or the index do.
    if (writer.startWriting()) {
        auto frame = writer.pixelBufferPool().frame();
        // Noise hardly compresses, so the encoder has plenty of bytes to send to the disk. The
        // fixed seed repeats the same pictures in each run, the unsigned arithmetic wraps by
        // definition, and the top byte is the best mixed one.
        std::uint32_t noise = 12345;
        for (int i = 0; i < 60 && writer.waitUntilReadyForMoreVideoData(); ++i) {
            for (int b = 0; b < frame->bytesPerRow() * frame->height(); ++b) {
                noise = noise * 1664525u + 1013904223u;
                frame->data()[b] = std::uint8_t(noise >> 24);
            }
            // Only a failure ends the loop early. The error may surface later than the frame that
            // caused it, so the finish is checked as well.
            if (writer.appendPixelBuffer(*frame, i / 30.0) == Result::Failed) break;
        }
        EXPECT_FALSE(ms::finishAndWait(writer));
    }
    EXPECT_EQ(writer.status(), AssetWriter::Status::Failed);
    EXPECT_EQ(writer.errorCode(), ENOSPC);
    EXPECT_EQ(writer.failureReason(), "No space left on device");
    EXPECT_NE(writer.error().find("No space left on device"), std::string::npos) << writer.error();
    writer.cancelWriting();
    // symlink_status looks at the link itself. A plain exists on the path would follow a leftover
    // link to the device, so it would not be testing the link.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(moviePath())));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

TEST(VideoFramePool, FilledAheadItHandsOutTheFramesItMade) {
    // The idle limit of 4 lies above the three frames filled in, so all three can come back after
    // use.
    platform::VideoFramePool pool(8, 4, platform::VideoFrame::Format::RGBA, 4);
    pool.fill(3);
    EXPECT_EQ(pool.idleFrameCount(), 3);
    auto a = pool.frame(), b = pool.frame(), c = pool.frame();
    EXPECT_EQ(pool.idleFrameCount(), 0);
    a.reset(), b.reset(), c.reset();
    EXPECT_EQ(pool.idleFrameCount(), 3) << "the filled frames are the pool's own";
}

TEST(VideoFramePool, ReusesReturnedFramesAndOutlivesItsFrames) {
    std::shared_ptr<platform::VideoFrame> survivor;
    {
        platform::VideoFramePool pool(8, 4, platform::VideoFrame::Format::RGBA, 2);
        const platform::VideoFrame* first = nullptr;
        {
            auto frame = pool.frame();
            // The address is kept only to compare with the next frame handed out.
            first = frame.get();
            // Eight pixels of four bytes, with no padding at the end of a row.
            EXPECT_EQ(frame->bytesPerRow(), 32);
        }
        EXPECT_EQ(pool.idleFrameCount(), 1);
        auto again = pool.frame();
        EXPECT_EQ(again.get(), first);
        // The one idle frame is already out as "again", so these three are new. When they come
        // back the pool keeps two and drops the third.
        auto a = pool.frame(), b = pool.frame(), c = pool.frame();
        a.reset(), b.reset(), c.reset();
        EXPECT_EQ(pool.idleFrameCount(), 2) << "the pool keeps at most its idle limit";
        // This frame leaves the scope that destroys the pool, so its later release must not reach
        // back into the pool.
        survivor = std::move(again);
        pool.fill(5);
        EXPECT_EQ(pool.idleFrameCount(), 2) << "filling stops at the idle limit as well";
    }
    survivor.reset(); // freed without the pool, no crash
}

} // namespace
