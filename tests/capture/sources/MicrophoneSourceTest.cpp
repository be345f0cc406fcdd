/*
 * Checks when the microphone source opens a capture session, whom it tells, and where the sound
 * goes. The session exists only while the source runs, capture is switched on and the handler's
 * sound source is the microphone. Building and dropping it happens on the handler's start/stop
 * queue, with notices arriving through the main run loop, so tests call settle() before looking at
 * the result. A synthetic capture backend takes the place of real hardware.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "capture/sources/MicrophoneSource.h"
#include "capture/sources/RecordingAudioInterface.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/VideoWriterInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/capture/CaptureAudioDataOutput.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/CaptureSessionNotifications.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/support/TempHome.h"

namespace {

class MicrophoneSourceTest : public TempHomeTest {
protected:
    void SetUp() override {
        SourceHandler::resetForTesting();
        platform::CaptureBackend::setCurrent(platform::CaptureBackend::choose("synthetic"));
        // Keeps the sender of each notice as a bare address: the source's own, or null for a
        // notice that names no source.
        token = platform::NotificationCenter::defaultCenter().observe(
            MicrophoneSource::audioCaptureStartedStoppedNotification,
            [this](const platform::Notification& n) { senders.push_back(n.sender); });
    }

    void TearDown() override {
        source->stop();
        // Work queued by stop() is finished while the backend is still installed.
        settle();
        token.reset();
        platform::CaptureBackend::setCurrent(nullptr);
        SourceHandler::resetForTesting();
        // Whatever still waits on the main loop is thrown away, so that it does not run in the
        // next test.
        platform::RunLoop::main().discardPending();
    }

    void settle() {
        // The queue goes first: what its work leaves for the main loop is then run in the same
        // call and not left pending.
        SourceHandler::theHandler()->startStopQueue().drain();
        platform::RunLoop::main().runOnce();
    }

    std::shared_ptr<MicrophoneSource> source = std::make_shared<MicrophoneSource>();
    std::vector<const void*> senders;
    platform::ObserverToken token;
};

TEST_F(MicrophoneSourceTest, PhotoModeRunsNoMicrophone) {
    source->start();
    settle();
    // Running and having a session are separate: without the sound switch the source runs but
    // opens nothing.
    EXPECT_TRUE(source->running());
    EXPECT_EQ(source->captureSession(), nullptr);
}

TEST_F(MicrophoneSourceTest, VideoModeWithTheMicrophoneStartsTheSessionAndTellsOnceItRuns) {
    source->start();
    settle();
    // Forgets notices from the start, so the count below covers only the switch.
    senders.clear();
    source->setCaptureAudio(true);
    settle();
    // Holding the session here keeps it alive after the source drops it, so that its stopping can
    // be checked at the end.
    auto session = source->captureSession();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->hasInput(platform::MediaType::Audio));
    EXPECT_TRUE(SourceHandler::theHandler()->canCaptureAudio());
    EXPECT_EQ(senders, std::vector<const void*>{source.get()})
        << "one notice, after the rebuild, naming the source";

    source->setCaptureAudio(false);
    settle();
    EXPECT_EQ(source->captureSession(), nullptr);
    EXPECT_FALSE(session->isRunning());
}

TEST_F(MicrophoneSourceTest, OtherSoundSourcesStartNoMicrophone) {
    // 2 is music and 3 is the movie's own sound.
    for (int audioSource : {2, 3}) {
        SourceHandler::theHandler()->setAudioSource(audioSource);
        source->start();
        senders.clear();
        source->setCaptureAudio(true);
        // Checked before settle(): with no session to build there is nothing to wait for, so the
        // notice comes within the call.
        EXPECT_EQ(senders, std::vector<const void*>{nullptr}) << "told at once, without a source";
        settle();
        EXPECT_EQ(source->captureSession(), nullptr) << audioSource;
        source->setCaptureAudio(false);
        source->stop();
        settle();
    }
}

TEST_F(MicrophoneSourceTest, OnlyItsOwnSessionsErrorRestartsTheSource) {
    // Here the switch comes before the start, so it is start() that has the session built.
    source->setCaptureAudio(true);
    source->start();
    settle();
    auto session = source->captureSession();
    ASSERT_NE(session, nullptr);
    auto other = platform::CaptureSession::create();
    // The same error from a foreign session. The source must compare the sender, or any failing
    // session would restart it.
    platform::NotificationCenter::defaultCenter().post(platform::CaptureSessionRuntimeErrorNotification, other.get());
    EXPECT_FALSE(source->restartSessionRequested());
    platform::NotificationCenter::defaultCenter().post(platform::CaptureSessionRuntimeErrorNotification, session.get());
    EXPECT_TRUE(source->restartSessionRequested());
}

TEST_F(MicrophoneSourceTest, StopDropsTheSession) {
    source->setCaptureAudio(true);
    source->start();
    settle();
    // Without this check the test would pass even if no session had ever been opened.
    ASSERT_NE(source->captureSession(), nullptr);
    source->stop();
    settle();
    EXPECT_FALSE(source->running());
    EXPECT_EQ(source->captureSession(), nullptr);
}

// A movie writer that only collects the sound handed to it.
class SoundCollector : public VideoWriterInterface, public RecordingAudioInterface {
public:
    bool recordingFrames() const override { return true; }
    bool paused() const override { return false; }
    bool isStarting() const override { return false; }
    bool isRecording() const override { return true; }
    void setVideoFb() override {}
    platform::Size size() const override { return {16, 16}; }
    unsigned texture() const override { return 0; }
    void recordFrame() override {}
    bool hasAudioTime() const override { return false; }
    platform::MediaTime audioTime() const override { return {}; }
    // Asks for sound but offers no clock of its own, the opposite of a writer that follows music.
    bool needsAudio() const override { return true; }
    void processAudioSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& buffer) override {
        received.push_back(buffer);
    }
    std::vector<std::shared_ptr<platform::SampleBuffer>> received;
};

TEST_F(MicrophoneSourceTest, SoundSetsThePresentationTimeAndReachesTheMovieWriterWhileRunning) {
    auto writer = std::make_shared<SoundCollector>();
    source->setVideoWriter(writer);
    platform::CaptureAudioDataOutput output;
    // 64 silent mono samples stamped 441 / 44100, which is 0.01 s.
    auto buffer = platform::SampleBuffer::audio(std::vector<std::int16_t>(64, 0), 1, 44100,
                                                platform::MediaTime::make(441, 44100));
    source->captureOutput(output, buffer, nullptr);
    // Sound is passed on through the audio queue; without draining it an empty list would prove
    // nothing.
    SourceHandler::theHandler()->audioQueue().drain();
    EXPECT_TRUE(writer->received.empty()) << "nothing while the source does not run";

    // No sound switch and so no session: for a buffer handed in directly, running is enough.
    source->start();
    source->captureOutput(output, buffer, nullptr);
    SourceHandler::theHandler()->audioQueue().drain();
    ASSERT_EQ(writer->received.size(), 1u);
    EXPECT_EQ(source->videoPresentationTime().value, 441);
    EXPECT_EQ(source->videoPresentationTime().timescale, 44100);
    source->setVideoWriter(nullptr);
}

} // namespace
