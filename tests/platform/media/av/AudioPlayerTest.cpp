/*
 * Checks the audio player's clock, rate and end notice with silent output, so no sound device is
 * needed. The fixture writes a short movie with or without a sound track, and a manual clock
 * stands in for real time: a test advances it and then reads the position. The end handler arrives
 * through the main run loop, which the tests turn by hand.
 */
#include <gtest/gtest.h>

#include "MovieSamples.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/AudioPlayer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"

using platform::AudioPlayer;
namespace ms = moviesamples;

namespace {

class AudioPlayerTest : public TempHomeTest {
protected:
    std::filesystem::path writeMovie(bool withSound) {
        auto path = homePath() / (withSound ? "music.mov" : "silent.mov");
        std::optional<platform::AssetWriter::AudioSettings> audio;
        if (withSound) audio = platform::AssetWriter::AudioSettings{2};
        platform::AssetWriter writer(path, {64, 48, 64 * 48 * 11.4, platform::VideoFrame::Format::BGRA, 30}, audio);
        // Thirty frames at 30 per second make one second; each carries 44100 / 30 = 1470 samples
        // of mono sound, which the writer turns into stereo.
        EXPECT_TRUE(ms::writeMovie(writer, {30, 30, 44100, 1})) << writer.error();
        return path;
    }
    ManualClockScope clock;
};

TEST_F(AudioPlayerTest, SilentClockFollowsPlayPauseSeekAndTheEnd) {
    std::string error;
    auto player = AudioPlayer::open(writeMovie(true).string(), error, AudioPlayer::Output::Silent);
    ASSERT_TRUE(player) << error;
    EXPECT_FALSE(player->usesDevice());
    EXPECT_NEAR(player->duration(), 1.0, 0.05);
    EXPECT_EQ(player->rate(), 0.0f);

    struct Step {
        const char* action;
        double advance;
        double expectedTime;
        float expectedRate;
    };
    // Each row acts first, then advances the clock, then compares. The end is taken from the
    // player instead of written as 1.0, because the encoded length may be off by up to 0.05 s
    // while the position is checked to 1e-6.
    const Step steps[] = {
        {"play", 0.25, 0.25, 1}, {"pause", 1.0, 0.25, 0}, {"play", 0.25, 0.5, 1},
        {"play", 0.1, 0.6, 1},   // playing twice changes nothing
        {"seek", 0.0, 0.2, 1},   // a seek keeps playing
        {"none", 5.0, player->duration(), 0}, // the end stops the clock at the length
        {"play", 1.0, player->duration(), 0}, // play at the end stays there
        {"stop", 1.0, 0.0, 0},
    };
    auto queue = std::make_shared<platform::SerialQueue>("test.player");
    for (const Step& step : steps) {
        // Copied to a string so that == compares the text and not the pointers; "none" matches no
        // branch and only lets time pass.
        std::string action = step.action;
        if (action == "play") player->play();
        if (action == "pause") player->pause();
        if (action == "stop") player->stop();
        if (action == "seek") {
            platform::Semaphore seeked(0);
            // The target is fixed and must agree with the 0.2 in the table. The completion goes to
            // a separate queue, so this thread can block until the seek is done.
            player->seek(0.2, [&] { seeked.signal(); }, queue);
            seeked.wait();
        }
        clock.advance(step.advance);
        EXPECT_NEAR(player->currentTime(), step.expectedTime, 1e-6) << action;
        EXPECT_EQ(player->rate(), step.expectedRate) << action;
    }
}

TEST_F(AudioPlayerTest, TheEndIsAnnouncedOnTheMainLoopOncePerEnd) {
    std::string error;
    auto player = AudioPlayer::open(writeMovie(true).string(), error, AudioPlayer::Output::Silent);
    ASSERT_TRUE(player) << error;
    int ends = 0;
    player->setEndHandler([&] { ++ends; });
    auto& loop = platform::RunLoop::main();

    player->seek(0.5);
    EXPECT_NEAR(player->currentTime(), 0.5, 1e-9) << "the seek lands where asked";
    player->play();
    clock.advance(0.3);
    loop.runOnce();
    player->pause();
    clock.advance(5);
    // An end needs two turns, one to notice it and one to run the handler, so a single turn could
    // miss a wrong call.
    loop.runOnce();
    loop.runOnce();
    EXPECT_EQ(ends, 0) << "a pause before the end is no end";

    // The pause held the position at 0.5 + 0.3 = 0.8, so another 0.3 passes the end at about 1.0.
    player->play();
    clock.advance(0.3);
    loop.runOnce(); // the end timer notices the end with nobody asking
    loop.runOnce(); // and the handler runs on the next turn
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->rate(), 0.0f);
    loop.runOnce();
    EXPECT_EQ(ends, 1) << "one end, one call";

    // Going back and playing again arms the notice anew, so the count rises to two.
    player->seek(0);
    player->play();
    clock.advance(2);
    loop.runOnce();
    loop.runOnce();
    EXPECT_EQ(ends, 2) << "played again to the end";
}

TEST_F(AudioPlayerTest, ShortSamplesPlayForTheirLength) {
    AudioPlayer player(AudioPlayer::Output::Silent);
    // 11025 frames at 22050 Hz last half a second.
    platform::PcmBuffer beep{ms::sine(880, 22050, 1, 11025), 22050, 1, 0};
    player.playSamples(beep);
    EXPECT_NEAR(player.duration(), 0.5, 1e-3) << "resampled to 44100 Hz, same length";
    EXPECT_EQ(player.rate(), 1.0f);
    clock.advance(0.3);
    EXPECT_NEAR(player.currentTime(), 0.3, 1e-6);
    // The clock has now moved 1.3 s, but the position stops at the end of the sound, 0.5.
    clock.advance(1.0);
    EXPECT_NEAR(player.currentTime(), 0.5, 1e-3);
    EXPECT_EQ(player.rate(), 0.0f);
    // The new sound is added to the timeline instead of restarting it, so after 0.25 s the
    // position is 0.5 + 0.25 = 0.75.
    player.playSamples(beep);
    EXPECT_EQ(player.rate(), 1.0f) << "a second sound plays on after the first";
    clock.advance(0.25);
    EXPECT_NEAR(player.currentTime(), 0.75, 1e-3);
}

TEST_F(AudioPlayerTest, RefusesAFileWithoutSound) {
    std::string error;
    EXPECT_FALSE(AudioPlayer::open(writeMovie(false).string(), error, AudioPlayer::Output::Silent));
    EXPECT_NE(error.find("has no sound"), std::string::npos) << error;
    EXPECT_FALSE(AudioPlayer::open("https://example.com/song.mp3", error, AudioPlayer::Output::Silent));
    // The refusal keeps the prefix of the reader underneath the player.
    EXPECT_EQ(error.rfind("AssetReader: ", 0), 0u) << error;
}

} // namespace
