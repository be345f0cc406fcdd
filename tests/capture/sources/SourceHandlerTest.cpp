/*
 * Covers the handler that holds the main source, the sound settings, the picture adjustments and
 * the queues shared by the frame loop. Most tests go through the shared instance from
 * theHandler(), which is made on demand, while currentMainSource() can be asked before there is
 * one. Others build a handler of their own where shared state would get in the way. Restoring
 * saved state swaps the shared instance for a new one and does not refill the old, so pointers
 * taken earlier go on naming the old handler.
 */
#include "capture/sources/SourceHandler.h"

#include <gtest/gtest.h>

#include "capture/sources/Source.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/app/FrameLoopFakes.h"
#include "tests/support/TempHome.h"

namespace {

class SourceHandlerTest : public TempHomeTest {
protected:
    void SetUp() override {
        SourceHandler::resetForTesting();
        // useCamera() puts the controller's aspect back, so a controller has to be in place for
        // that to be seen.
        MainViewControllerInterface::install(controller);
    }
    void TearDown() override {
        SourceHandler::resetForTesting();
        MainViewControllerInterface::install(nullptr);
    }

    int aspectNotifications() const { return aspectChanges; }

    std::shared_ptr<FakeController> controller = std::make_shared<FakeController>();
    int aspectChanges = 0;
    // Declared last and therefore destroyed first, so the observer is gone before the counter it
    // writes to.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe(
        "aspectRatioChanged", [this](const platform::Notification&) { ++aspectChanges; });
};

} // namespace

TEST_F(SourceHandlerTest, StartsWithItsQueuesSemaphoreAndNeutralAdjustments) {
    EXPECT_EQ(SourceHandler::currentMainSource(), nullptr);
    auto handler = SourceHandler::theHandler();
    EXPECT_EQ(handler, SourceHandler::theHandler());
    EXPECT_EQ(handler->dispatchQueue().label(), "SourceHandler.dispatchQueue");
    EXPECT_EQ(handler->audioQueue().label(), "SourceHandler.audioQueue");
    EXPECT_EQ(handler->startStopQueue().label(), "SourceHandler.startStopQueue");
    // The semaphore starts with one permit: the first wait takes it and the second fails. The
    // signal afterwards hands it back.
    EXPECT_TRUE(handler->displaySemaphore().tryWait());
    EXPECT_FALSE(handler->displaySemaphore().tryWait());
    handler->displaySemaphore().signal();
    EXPECT_TRUE(handler->canCaptureAudio());
    EXPECT_EQ(handler->audioSource(), 0);
    EXPECT_EQ(handler->musicPosition(), (platform::MediaTime{0, 1}));
    ASSERT_NE(handler->globalMods(), nullptr);
    EXPECT_FALSE(handler->globalMods()->hasMods());
}

TEST_F(SourceHandlerTest, AudioSourceIsNeverTheMicrophoneWhileItCannotBeUsed) {
    struct Case {
        const char* name;
        bool canCapture;
        int requested;
        int expected;
    };
    // The sources are 0 microphone, 1 none, 2 music and 3 movie sound. Only a request for 0 is
    // changed, and only while capture is not possible.
    const Case setterCases[] = {
        {"microphone allowed", true, 0, 0},
        {"microphone refused becomes none", false, 0, 1},
        {"music stays", false, 2, 2},
        {"movie sound stays", false, 3, 3},
    };
    for (const auto& c : setterCases) {
        SCOPED_TRACE(c.name);
        // A new handler for each case, so that no permission or source carries over from the one
        // before.
        SourceHandler handler;
        handler.setCanCaptureAudio(c.canCapture);
        handler.setAudioSource(c.requested);
        EXPECT_EQ(handler.audioSource(), c.expected);
    }

    SourceHandler music;
    music.setAudioSource(2);
    music.setCanCaptureAudio(false);
    EXPECT_EQ(music.audioSource(), 2);

    SourceHandler microphone;
    microphone.setCanCaptureAudio(false);
    // Losing permission acts on the setting already made, not just on later requests: the initial
    // 0 becomes 1.
    EXPECT_EQ(microphone.audioSource(), 1);
    microphone.setCanCaptureAudio(true);
    // Getting permission back does not bring the microphone back; it has to be chosen again.
    EXPECT_EQ(microphone.audioSource(), 1);
}

TEST_F(SourceHandlerTest, SettingTheMainSourceResetsTheAdjustments) {
    auto handler = SourceHandler::theHandler();
    // A rotation other than 0, or the neutral state afterwards would prove nothing.
    handler->globalMods()->setLargeRotation(2);
    handler->setMainSource(std::make_shared<TestSource>());
    EXPECT_FALSE(handler->globalMods()->hasMods());
}

TEST_F(SourceHandlerTest, UseCameraKeepsARunningCameraAndReplacesAnyOtherSource) {
    SourceHandler::setCameraSourceFactory([] { return std::make_shared<CameraTestSource>(); });
    auto handler = SourceHandler::theHandler();

    // Made here and not by the factory, so the pointer comparison below tells a kept camera from a
    // replaced one.
    auto camera = std::make_shared<CameraTestSource>();
    handler->setMainSource(camera);
    handler->globalMods()->setLargeRotation(1);
    // Any value but 0 would do; a reset would show as 0.
    controller->aspect = 3;
    handler->useCamera();
    EXPECT_EQ(handler->mainSource(), camera);
    EXPECT_EQ(handler->globalMods()->largeRotation(), 1);
    EXPECT_EQ(controller->aspect, 3);
    EXPECT_EQ(aspectNotifications(), 0);

    handler->setMainSource(std::make_shared<TestSource>());
    // Has to follow setMainSource(), which already clears the rotation and would hide what
    // useCamera() does.
    handler->globalMods()->setLargeRotation(1);
    handler->setAudioSource(3);
    handler->setAudioFilter(4);
    handler->useCamera();
    ASSERT_NE(handler->mainSource(), nullptr);
    EXPECT_TRUE(handler->mainSource()->isCamera());
    EXPECT_EQ(handler->globalMods()->largeRotation(), 0);
    // Replacing the source puts everything back together: sound source 3 to 0, filter 4 to 0 and
    // aspect 3 to 0, with a single aspect notice.
    EXPECT_EQ(handler->audioSource(), 0);
    EXPECT_EQ(handler->audioFilter(), 0);
    EXPECT_EQ(controller->aspect, 0);
    EXPECT_EQ(aspectNotifications(), 1);
}

TEST_F(SourceHandlerTest, WithoutACameraUseCameraKeepsTheSource) {
    // A factory that yields nothing stands for a device without a camera. The source must then
    // stay and the aspect must not be announced.
    SourceHandler::setCameraSourceFactory([] { return nullptr; });
    auto handler = SourceHandler::theHandler();
    auto picture = std::make_shared<TestSource>();
    handler->setMainSource(picture);
    handler->useCamera();
    EXPECT_EQ(handler->mainSource(), picture);
    EXPECT_EQ(aspectNotifications(), 0);
}

TEST_F(SourceHandlerTest, StartHandsTheSoundSwitchToTheSourceFirst) {
    auto handler = SourceHandler::theHandler();
    auto source = std::make_shared<TestSource>();
    handler->setMainSource(source);
    int announcements = 0;
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "audioCaptureStartedStopped", [&](const platform::Notification&) { ++announcements; });
    handler->setCaptureAudio(true);
    EXPECT_TRUE(source->captureAudio());
    handler->start();
    EXPECT_TRUE(source->animating());
    // One notice from switching the sound on and one from start().
    EXPECT_EQ(announcements, 2);
    handler->stop();
    EXPECT_FALSE(source->animating());
}

// The shutter waits for this answer after a mode switch: a source with nothing to reconfigure
// (or none at all) must still give it, once.
TEST_F(SourceHandlerTest, ASoundSwitchIsAnsweredOnceWhateverTheSource) {
    struct Case {
        const char* name;
        std::shared_ptr<Source> source;
    };
    const Case cases[] = {{"no main source", nullptr}, {"a stopped source", std::make_shared<TestSource>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handler = SourceHandler::theHandler();
        handler->setMainSource(c.source);
        int announcements = 0;
        // The observer lives for one round of the loop, so each case counts from zero.
        auto token = platform::NotificationCenter::defaultCenter().observe(
            "audioCaptureStartedStopped", [&](const platform::Notification&) { ++announcements; });
        handler->setCaptureAudio(true);
        EXPECT_EQ(announcements, 1);
        EXPECT_TRUE(handler->captureAudio());
        // Switched off again because both cases use the same handler; the next one then turns the
        // sound on afresh.
        handler->setCaptureAudio(false);
    }
}

TEST_F(SourceHandlerTest, RestorationReplacesTheSingletonWithFreshState) {
    auto saved = SourceHandler::theHandler();
    saved->setMainSource(std::make_shared<Source>());
    saved->setMusicName("Song");
    saved->setMusicURL("/music/song.m4a");
    saved->setMusicPosition(platform::MediaTime::make(300, 600));
    saved->setAudioSource(2);
    saved->setAudioFilter(5);
    // Comes after the choice of music, which refusing the microphone leaves alone, so 2 is what
    // gets saved.
    saved->setCanCaptureAudio(false);
    saved->globalMods()->setLargeRotation(3);
    // The permit is held while the state is saved, to show below that the restored handler brings
    // a free semaphore of its own.
    ASSERT_TRUE(saved->displaySemaphore().tryWait());

    platform::KeyedArchiver state;
    state.encodeObject(saved, "SourceHandler");
    auto coder = platform::KeyedUnarchiver::fromString(state.toString());
    ASSERT_NE(coder, nullptr);
    SourceHandler::decodeRestorableStateWithCoder(*coder);

    auto restored = SourceHandler::theHandler();
    // The old handler is still held by this test, so the new one cannot have landed at the same
    // address.
    ASSERT_NE(restored, saved);
    ASSERT_NE(restored->mainSource(), nullptr);
    EXPECT_EQ(restored->mainSource()->className(), "Source");
    EXPECT_EQ(restored->musicName(), "Song");
    EXPECT_EQ(restored->musicURL(), std::filesystem::path("/music/song.m4a"));
    EXPECT_EQ(restored->musicPosition(), platform::MediaTime::make(300, 600));
    EXPECT_EQ(restored->audioSource(), 2);
    // Not everything comes back: the filter saved as 5, the refused microphone and the rotation of
    // 3 all return to their starting values.
    EXPECT_EQ(restored->audioFilter(), 0);
    EXPECT_TRUE(restored->canCaptureAudio());
    EXPECT_FALSE(restored->globalMods()->hasMods());
    EXPECT_TRUE(restored->displaySemaphore().tryWait());
    EXPECT_NE(&restored->dispatchQueue(), &saved->dispatchQueue());
    // Each semaphore gets back the permit taken from it above.
    saved->displaySemaphore().signal();
    restored->displaySemaphore().signal();
}

TEST_F(SourceHandlerTest, RestorationWithoutTheKeyClearsTheSingleton) {
    auto before = SourceHandler::theHandler();
    before->setMainSource(std::make_shared<TestSource>());
    // An archive with nothing in it, so the handler's key is not found.
    auto coder = platform::KeyedUnarchiver::fromString(platform::KeyedArchiver().toString());
    ASSERT_NE(coder, nullptr);
    SourceHandler::decodeRestorableStateWithCoder(*coder);
    // Asked before theHandler(), which would make a new instance on the next line.
    EXPECT_EQ(SourceHandler::currentMainSource(), nullptr);
    EXPECT_NE(SourceHandler::theHandler(), before);
}

TEST_F(SourceHandlerTest, WrittenKeysIncludeTheOnesNotReadBack) {
    SourceHandler handler;
    platform::KeyedArchiver coder;
    handler.encodeWithCoder(coder);
    // Written even by an untouched handler with no music set. Of these, canCaptureAudio and
    // globalMods are saved but do not affect the restored handler.
    for (const char* key : {"musicPosition", "canCaptureAudio", "musicName", "musicURL", "globalMods", "audioSource"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(coder.containsValueForKey(key));
    }
}
