/*
 * Plays a short movie with numbered frames and follows it by the picture shown and the
 * notifications posted. Time moves by the fixture's clock: a step advances it, waits for decoding
 * and refreshes the player, and the frame number is then read back from a pixel of the player's
 * picture. The same player is also driven by keys and given a file that is no movie.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/NotificationCenter.h"
#include "platform/media/av/MoviePlayback.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MoviePlayerController.h"
#include "platform/ui/UIImage.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

using platform::Key;
using platform::KeyPress;
using platform::MoviePlayerController;
namespace ms = moviesamples;

namespace {

constexpr int kFrames = 12;

class MoviePlayerControllerTest : public UITestFixture {
protected:
    // Listens for both notifications before any movie is set, so that nothing posted is missed.
    // Names and senders go into parallel lists in the order they arrive.
    MoviePlayerControllerTest() {
        auto& centre = platform::NotificationCenter::defaultCenter();
        for (const char* name : {MoviePlayerController::playbackDidFinishNotification,
                                 MoviePlayerController::didExitFullscreenNotification})
            centre.addObserver(this, name, [this](const platform::Notification& n) {
                posted.push_back(n.name);
                senders.push_back(n.sender);
            });
        window->addSubview(player->view());
        player->view()->setFrame(window->bounds());
        movie = home.path() / "numbered.mov";
        EXPECT_TRUE(ms::writeNumberedMovie(movie, kFrames, true));
    }
    // The callbacks hold this fixture's address and the default centre outlives it, so they must
    // be taken off before it goes.
    ~MoviePlayerControllerTest() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    // The frame number the player's picture shows, -1 without one.
    int shownFrame() {
        std::shared_ptr<platform::ImageView> picture;
        // Goes through the direct subviews and keeps the last image view it finds.
        for (const auto& view : player->view()->subviews())
            if (auto image = std::dynamic_pointer_cast<platform::ImageView>(view)) picture = image;
        if (!picture || !picture->image()) return -1;
        const auto& image = *picture->image()->image();
        // The number is coded in the picture itself, so the middle pixel is enough to tell the
        // frames apart.
        return ms::numberedFrameIndex(image.pixel(image.width / 2, image.height / 2));
    }
    void step(double seconds) {
        clock.advance(seconds);
        // Waiting between the clock and the refresh keeps the result independent of how fast the
        // decoder runs. There may be no playback, hence the check; the player hands it out as
        // const, hence the cast.
        if (auto* playback = const_cast<platform::MoviePlayback*>(player->playback())) playback->waitUntilDecodedAhead();
        player->refresh();
    }

    TempHome home;
    std::filesystem::path movie;
    std::shared_ptr<MoviePlayerController> player =
        std::make_shared<MoviePlayerController>(platform::AudioPlayer::Output::Silent);
    std::vector<std::string> posted;
    std::vector<const void*> senders;
};

TEST_F(MoviePlayerControllerTest, PlaysARecordedMovieInOrderAndSaysWhenItEnds) {
    std::string error;
    ASSERT_TRUE(player->setContentURL(movie.string(), error)) << error;
    EXPECT_EQ(shownFrame(), 0) << "the first picture shows at once";
    player->play();
    std::vector<int> shown{shownFrame()};
    // With 12 frames this makes 21 steps of a thirtieth of a second, enough to run past the end,
    // as the finish notification below confirms.
    for (int i = 1; i < kFrames + 10; ++i) {
        step(1.0 / 30);
        // Only changes are noted: a picture held for several steps counts once, while a skipped
        // frame or a step back would spoil the list.
        if (shownFrame() != shown.back()) shown.push_back(shownFrame());
    }
    std::vector<int> expected;
    for (int i = 0; i < kFrames; ++i) expected.push_back(i);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(posted, std::vector<std::string>{MoviePlayerController::playbackDidFinishNotification});
    // The sender is the player's own address, by which an observer can tell players apart.
    EXPECT_EQ(senders, std::vector<const void*>{player.get()});
    step(1.0);
    EXPECT_EQ(posted.size(), 1u) << "the end is told once";
}

TEST_F(MoviePlayerControllerTest, KeysActAsTheButtonsAndDoneStopsEverything) {
    std::string error;
    ASSERT_TRUE(player->setContentURL(movie.string(), error)) << error;
    EXPECT_TRUE(player->keyPressed(KeyPress{Key::Space}));
    EXPECT_TRUE(player->isPlaying());
    step(0.2);
    EXPECT_TRUE(player->keyPressed(KeyPress{Key::Space}));
    EXPECT_FALSE(player->isPlaying());
    // Read after the pause, to compare with the time a second later.
    const double paused = player->playback()->currentTime();
    step(1.0);
    EXPECT_DOUBLE_EQ(player->playback()->currentTime(), paused) << "paused: the sound's clock stands";
    EXPECT_TRUE(player->keyPressed(KeyPress{Key::Right}));
    // The jump would go beyond the end of this short movie, so it stops at the duration; the jump
    // back stops at 0 in the same way.
    EXPECT_NEAR(player->playback()->currentTime(), player->playback()->duration(), 1e-6) << "kept within the movie";
    EXPECT_TRUE(player->keyPressed(KeyPress{Key::Left}));
    EXPECT_NEAR(player->playback()->currentTime(), 0, 1e-6);
    // A key with no button behind it is left to others.
    EXPECT_FALSE(player->keyPressed(KeyPress{Key::Up}));

    player->play();
    EXPECT_TRUE(player->keyPressed(KeyPress{Key::Escape}));
    EXPECT_FALSE(player->hasMovie()) << "Done lets the movie and its sound go";
    EXPECT_FALSE(player->isPlaying());
    // The exit is the sole notification: neither jumping to the end while paused nor closing a
    // playing movie counts as finishing.
    EXPECT_EQ(posted, std::vector<std::string>{MoviePlayerController::didExitFullscreenNotification});
    EXPECT_EQ(player->stateLine(), "stopped 0 0");
}

TEST_F(MoviePlayerControllerTest, AMovieThatCannotBePlayedIsRefusedAndLeavesNothingOpen) {
    std::string error;
    // A good movie goes in first, so the refusal below must also let go of what was already open.
    ASSERT_TRUE(player->setContentURL(movie.string(), error));
    const auto broken = home.path() / "broken.mov";
    std::ofstream(broken) << "no movie here";
    EXPECT_FALSE(player->setContentURL(broken.string(), error));
    // The message names the file, so that a user can tell which one failed.
    EXPECT_NE(error.find("broken.mov"), std::string::npos) << error;
    EXPECT_FALSE(player->hasMovie());
    EXPECT_EQ(shownFrame(), -1);
}

TEST(MoviePlayerTimes, MinutesAndSecondsAndTheTimeLeft) {
    EXPECT_EQ(MoviePlayerController::timeText(0), "0:00");
    // 65 seconds are one minute and 5 seconds; the fraction is dropped and the seconds are padded
    // to two digits.
    EXPECT_EQ(MoviePlayerController::timeText(65.4), "1:05");
    // The flag puts a minus in front for the time left; a negative time without it, as below,
    // shows as zero.
    EXPECT_EQ(MoviePlayerController::timeText(12, true), "-0:12");
    EXPECT_EQ(MoviePlayerController::timeText(-3), "0:00");
}

} // namespace
