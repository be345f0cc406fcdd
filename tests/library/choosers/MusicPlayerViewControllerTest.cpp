/*
 * Checks a song chooser: the position it shows when opened, how playing, dragging, keys and
 * passing time move that position, and when it is written back to SourceHandler. A test stores a
 * song and a position in the handler, opens a controller on them, acts through its methods and
 * reads the outlets or the handler again. The handler, the player factory and the main run loop
 * are shared by the whole process, so the fixture resets them around each test. chooseSong must
 * come before open, which loads the player at once, and time moves only inside pass.
 */
#include <gtest/gtest.h>

#include "capture/sources/SourceHandler.h"
#include "library/choosers/MusicPlayerViewController.h"
#include "platform/media/av/AudioPlayer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToneFile.h"

using platform::MediaTime;

namespace {

class MusicPlayerViewControllerTest : public TempHomeTest {
protected:
    MusicPlayerViewControllerTest() {
        SourceHandler::resetForTesting();
        // Players open the real tone file from disk but with the Silent output. The error text is
        // dropped here, so a failed open shows only as a missing player.
        MusicPlayerViewController::setPlayerFactory([](const std::filesystem::path& song) {
            std::string error;
            return platform::AudioPlayer::open(song.string(), error, platform::AudioPlayer::Output::Silent);
        });
    }
    ~MusicPlayerViewControllerTest() override {
        // Pending loop work is dropped first, since it could still refer to this test's
        // controllers while the shared state below is being cleared.
        platform::RunLoop::main().discardPending();
        MusicPlayerViewController::setPlayerFactory(nullptr);
        SourceHandler::resetForTesting();
    }

    // The handler's song: a tone of `seconds`, stored at `position`.
    void chooseSong(double seconds, MediaTime position) {
        const auto song = homePath() / "Music" / "tone.wav";
        // The file is written before its path reaches the handler, because open() loads whatever
        // the handler names.
        writeToneFile(song, seconds);
        auto handler = SourceHandler::theHandler();
        handler->setMusicURL(song);
        handler->setMusicName("Tone");
        handler->setMusicPosition(position);
    }
    std::shared_ptr<MusicPlayerViewController> open() {
        auto controller = std::make_shared<MusicPlayerViewController>();
        controller->view(); // loads and starts the player
        return controller;
    }
    // Time passes and the main loop takes its turns, as in the running application.
    void pass(double seconds) {
        // The clock moves one update interval at a time with a loop turn after each, so repeated
        // updates fire at their usual pace and not once for a big jump. The total can overshoot
        // `seconds` by less than one interval.
        for (double t = 0; t < seconds; t += MusicPlayerViewController::updateInterval) {
            clock.advance(MusicPlayerViewController::updateInterval);
            platform::RunLoop::main().runOnce();
        }
        // An extra turn with the clock unmoved, for work queued by the last one.
        platform::RunLoop::main().runOnce();
    }
    static std::string times(const MusicPlayerViewController& c) {
        return c.outlets().lblPosition->text() + " " + c.outlets().lblRemaining->text();
    }
    static void drag(MusicPlayerViewController& c, float seconds) {
        // The order of a real drag. setValue only places the slider; the seek comes from
        // actionChangeSlider, called while tracking is on.
        c.sliderTrackingStarted();
        c.outlets().slider->setValue(seconds);
        c.actionChangeSlider();
        c.sliderTrackingStopped();
    }

    ManualClockScope clock;
};

// 90 * 600 at a timescale of 600 is 90 s, shown as 01:30, and 240 - 90 = 150 s remain, shown as
// 02:30.
TEST_F(MusicPlayerViewControllerTest, OpensPausedAtTheStoredPosition) {
    chooseSong(240, MediaTime::make(90 * 600, 600));
    auto c = open();
    EXPECT_EQ(c->outlets().lblTitle->text(), "Tone");
    EXPECT_FALSE(c->playing());
    EXPECT_FALSE(c->outlets().btnPlay->isSelected());
    EXPECT_FLOAT_EQ(c->outlets().slider->value(), 90);
    EXPECT_FLOAT_EQ(c->outlets().slider->maximumValue(), 240);
    EXPECT_EQ(times(*c), "01:30 02:30");
    pass(1);
    EXPECT_EQ(times(*c), "01:30 02:30") << "nothing plays until asked";
}

TEST_F(MusicPlayerViewControllerTest, PlaysInWholeSecondsAndTheEndGoesBackToTheStart) {
    chooseSong(3, MediaTime::make(0, 1));
    auto c = open();
    c->actionPlayOrPause();
    EXPECT_TRUE(c->outlets().btnPlay->isSelected());
    // At 1.5 s the whole second 1 is shown, and the remaining time is counted from it: 3 - 1 = 2.
    pass(1.5);
    EXPECT_EQ(times(*c), "00:01 00:02");
    EXPECT_FLOAT_EQ(c->outlets().slider->value(), 1);
    // 1.5 + 2 = 3.5 s runs past the end of the 3 s song.
    pass(2);
    EXPECT_FALSE(c->playing());
    EXPECT_FALSE(c->outlets().btnPlay->isSelected());
    EXPECT_EQ(times(*c), "00:00 00:03");
    EXPECT_FLOAT_EQ(c->outlets().slider->value(), 0);
    c->actionPlayOrPause();
    pass(1.2);
    EXPECT_EQ(times(*c), "00:01 00:02") << "ready to play again from the start";
}

TEST_F(MusicPlayerViewControllerTest, TrackingHoldsTheUpdatesAndADragSeeks) {
    chooseSong(240, MediaTime::make(0, 1));
    auto c = open();
    c->actionPlayOrPause();
    c->sliderTrackingStarted();
    c->outlets().slider->setValue(100);
    c->actionChangeSlider();
    EXPECT_EQ(times(*c), "01:40 02:20");
    // Time passes with tracking still on. The seek was already made by actionChangeSlider, so the
    // song runs from 100 to 102 behind the held slider, and 0.1 s after the release an update
    // shows 102. A seek made only on release would show 100.
    pass(2);
    EXPECT_FLOAT_EQ(c->outlets().slider->value(), 100) << "the update leaves a dragged slider alone";
    c->sliderTrackingStopped();
    pass(0.1);
    EXPECT_FLOAT_EQ(c->outlets().slider->value(), 102) << "the song played on from where it was dragged";
}

// Done writes at a timescale of 44100, so 12.5 s becomes 551250 / 44100. Cancel leaves the stored
// 30 s even though the drag has already moved the player to 200.
TEST_F(MusicPlayerViewControllerTest, DoneStoresTheSliderAndCancelKeepsThePosition) {
    const MediaTime stored = MediaTime::make(30 * 600, 600);
    const struct {
        const char* name;
        double songSeconds; // 0: no song chosen
        float dragTo;
        bool done;
        MediaTime expected;
    } cases[] = {
        {"done at the end", 240, 240, true, MediaTime::make(240LL * 44100, 44100)},
        {"done midway", 240, 12.5f, true, MediaTime::make(std::int64_t(12.5 * 44100), 44100)},
        {"cancel after a drag", 240, 200, false, stored},
        {"done without a song", 0, 20, true, stored},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The handler outlives a case. Without this reset the last case would inherit the song of
        // the earlier ones and get a player.
        SourceHandler::resetForTesting();
        if (k.songSeconds > 0) chooseSong(k.songSeconds, stored);
        else SourceHandler::theHandler()->setMusicPosition(stored);
        auto c = open();
        if (k.songSeconds == 0) {
            EXPECT_EQ(c->player(), nullptr);
            // Called by hand to show that it copes with a null player: with no duration to read,
            // the slider takes the fallback maximum.
            c->updateSlider();
            EXPECT_FLOAT_EQ(c->outlets().slider->maximumValue(), MusicPlayerViewController::unknownDurationMaximum);
        }
        drag(*c, k.dragTo);
        if (k.done) c->actionDone();
        else c->actionCancel();
        EXPECT_EQ(SourceHandler::theHandler()->musicPosition(), k.expected);
        EXPECT_FALSE(c->isUpdating()) << "every close ends the updates";
        EXPECT_FALSE(c->playing());
    }
}

TEST_F(MusicPlayerViewControllerTest, KeysAndLeavingTheScreen) {
    chooseSong(240, MediaTime::make(0, 1));
    auto c = open();
    EXPECT_TRUE(c->keyPressed({platform::Key::Space}));
    EXPECT_TRUE(c->playing());
    EXPECT_TRUE(c->keyPressed({platform::Key::Space}));
    EXPECT_FALSE(c->playing());
    // The song is paused, so the keys alone move it: from 42, two presses right and one left end
    // at 43, and 240 - 43 = 197 s is 03:17.
    drag(*c, 42);
    EXPECT_TRUE(c->keyPressed({platform::Key::Right}));
    EXPECT_TRUE(c->keyPressed({platform::Key::Right, true}));
    EXPECT_TRUE(c->keyPressed({platform::Key::Left}));
    EXPECT_EQ(times(*c), "00:43 03:17");
    c->actionPlayOrPause();
    // Return closes the way Done does, storing the position and stopping the song. No time passes
    // after play, so the position is still 43.
    EXPECT_TRUE(c->keyPressed({platform::Key::Return}));
    EXPECT_EQ(SourceHandler::theHandler()->musicPosition(), MediaTime::make(43LL * 44100, 44100));
    EXPECT_FALSE(c->playing());

    auto other = open();
    other->actionPlayOrPause();
    EXPECT_TRUE(other->isUpdating());
    other.reset(); // the screen goes away some other way: the timer must not keep it going
    // The loop has to turn after the release, or a leftover timer would get no chance to fire. No
    // expectation follows; getting through these turns is the check.
    pass(0.2);
}

} // namespace
