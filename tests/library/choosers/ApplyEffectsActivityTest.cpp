/*
 * Checks the share activity that makes an album item the source for live effects. Each test hands
 * it a list of items and then reads the shared source handler, the aspect setting and the
 * dismissal notification. A picture and a movie end in different sound and aspect settings, and an
 * empty list must leave everything alone.
 */
#include "library/choosers/ApplyEffectsActivity.h"

#include <gtest/gtest.h>

#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/VideoSource.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

class ApplyEffectsActivityTest : public TempHomeTest {
protected:
    // The handler and the main view controller are shared by all tests, so each starts from known
    // values. These differ from the ones the activity sets, otherwise a missing change would go
    // unnoticed.
    void SetUp() override {
        auto handler = SourceHandler::theHandler();
        handler->setCanCaptureAudio(true);
        handler->setAudioSource(1);
        handler->setAudioFilter(4);
        handler->setMainSource(nullptr);
        MainViewControllerInterface::current()->setAspectRatioSetting(2);
        // The sender is kept as a bare address, enough to tell that the notification came from
        // this very activity.
        observer = platform::NotificationCenter::defaultCenter().observe(
            "albumViewDismissed", [this](const platform::Notification& note) { dismissedBy = note.sender; });
    }
    void TearDown() override {
        // Work queued for starting or stopping a source has to finish before that source is let
        // go.
        SourceHandler::theHandler()->startStopQueue().drain();
        SourceHandler::theHandler()->setMainSource(nullptr);
    }

    std::shared_ptr<ApplyEffectsActivity> activity = std::make_shared<ApplyEffectsActivity>(nullptr);
    const void* dismissedBy = nullptr;
    platform::ObserverToken observer;
};

TEST_F(ApplyEffectsActivityTest, NamesItselfAndTakesAnyItems) {
    EXPECT_EQ(activity->activityType(), "com.quorlan.ApplyEffectsActivity");
    EXPECT_EQ(activity->activityTitle(), "Apply Effects");
    // Even an empty list is accepted here, so running with no items has to cope with it.
    EXPECT_TRUE(activity->canPerformWithActivityItems({}));
}

TEST_F(ApplyEffectsActivityTest, APictureBecomesTheSourceMatchingItsShape) {
    const fs::path file = homePath() / "000000001.jpg";
    testpictures::write(file, *platform::ImageCodec::encodeJpeg(testpictures::quadrants(40, 30), 0.9f));
    // The item has a path but no decoded picture, so the activity has to load the file itself.
    activity->run({{file.string(), nullptr}});
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageSource>(SourceHandler::theHandler()->mainSource()));
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 0);
    EXPECT_EQ(SourceHandler::theHandler()->audioFilter(), 0);
    // The setting moves from 2 to 1 for a picture, whereas a movie leaves it at 2.
    EXPECT_EQ(MainViewControllerInterface::current()->aspectRatioSetting(), 1);
    EXPECT_EQ(dismissedBy, activity.get());
    EXPECT_TRUE(activity->isFinished());
}

TEST_F(ApplyEffectsActivityTest, AMovieKeepsTheAspectSettingAndPlaysItsOwnSound) {
    const fs::path movie = homePath() / "000000002.mov";
    platform::AssetWriter writer(movie, {32, 24, 32 * 11.4 * 24, platform::VideoFrame::Format::BGRA, 30}, std::nullopt);
    ASSERT_TRUE(moviesamples::writeMovie(writer, {2, 30, 48000, 2}));
    activity->run({{movie.string(), nullptr}});
    auto source = std::dynamic_pointer_cast<VideoSource>(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->url(), movie);
    // A movie selects audio source 3, its own sound, where a picture switches the sound to 0.
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 3);
    EXPECT_EQ(MainViewControllerInterface::current()->aspectRatioSetting(), 2);
    EXPECT_EQ(dismissedBy, activity.get());
}

TEST_F(ApplyEffectsActivityTest, NoItemChangesNothing) {
    activity->run({});
    EXPECT_FALSE(SourceHandler::theHandler()->mainSource());
    // Without an item no dismissal is posted, so the album stays as it is.
    EXPECT_EQ(dismissedBy, nullptr);
}

} // namespace
