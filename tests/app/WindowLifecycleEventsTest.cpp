/*
 * Feeds SDL window events to WindowLifecycleEvents and checks how the application delegate reacts.
 * The first fixture uses a bare controller that logs starts and stops, and walks through a
 * sequence of events. The second has a real recording and a self-timer running in the GL view when
 * the window goes away. There the event makes the delegate resign, the controller stops the main
 * source, and the movie must still be finished, put in the album and be readable. Closing the
 * window also needs finishRecordingBeforeQuitting(), since no run loop follows it.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_video.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FinishRecordingBeforeQuitting.h"
#include "app/WindowLifecycleEvents.h"
#include "app/ZizivEzereAppDelegate.h"
#include "capture/sources/CameraAlertPresenter.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "capture/writers/PhotoAlbum.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/av/AssetReader.h"
#include "platform/media/av/VideoFrame.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/support/TempHome.h"

namespace {

// Stands in for the main view controller. It logs starts and stops and gives fixed answers to the
// rest; hasContext() must be true, or the launch in SetUp() would fail.
class CountingController : public ZizivEzereAppDelegate::Controller {
public:
    void awakeFromNib() override {}
    bool hasContext() const override { return true; }
    // Frames stop as the main view controller stops them: the main source stops.
    void stopAnimation() override {
        calls.push_back("stop");
        // There may be no main source, as in the first fixture's tests, which set none.
        if (auto source = SourceHandler::currentMainSource()) source->stop();
    }
    void becameActive() override { calls.push_back("start"); }
    bool shouldSaveApplicationState() const override { return false; }
    std::string controllerRestorationIdentifier() const override { return "ZizivEzereViewController"; }
    void encodeRestorableStateWithCoder(platform::KeyedArchiver&) const override {}
    void decodeRestorableStateWithCoder(const platform::KeyedUnarchiver&) override {}

    std::vector<std::string> calls;
};

class WindowLifecycleEventsTest : public TempHomeTest {
protected:
    // Launching leaves the delegate inactive, so it is made active here. The log is cleared last,
    // so that a test sees just the calls its own events cause.
    void SetUp() override {
        SourceHandler::resetForTesting();
        delegate->setViewController(controller);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
        delegate->applicationDidBecomeActive();
        controller->calls.clear();
    }
    // The delegate and the source handler are shared by the whole process and would otherwise
    // carry over into the next test.
    void TearDown() override {
        ZizivEzereAppDelegate::resetForTesting();
        SourceHandler::resetForTesting();
    }

    std::shared_ptr<ZizivEzereAppDelegate> delegate = std::make_shared<ZizivEzereAppDelegate>();
    std::shared_ptr<CountingController> controller = std::make_shared<CountingController>();
    // Bound to *delegate by reference, so delegate must be declared first.
    WindowLifecycleEvents events{*delegate};
};

} // namespace

TEST_F(WindowLifecycleEventsTest, OnlyHidingOrClosingTheWindowResignsAndOnlyShowingItAgainBecomesActive) {
    struct Step {
        std::uint8_t event;
        bool activeAfter;
        std::vector<std::string> calls;
    };
    // The steps run on one delegate, so their order matters: each expectation depends on the state
    // the step before it left. After MINIMIZED has resigned, HIDDEN must not stop a second time,
    // and FOCUS_GAINED must not start frames while the window is still away.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, {}},
        {SDL_WINDOWEVENT_LEAVE, true, {}},
        {SDL_WINDOWEVENT_MINIMIZED, false, {"stop"}},
        {SDL_WINDOWEVENT_HIDDEN, false, {}},  // already resigned
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, {}},
        {SDL_WINDOWEVENT_RESTORED, true, {"start"}},
        {SDL_WINDOWEVENT_SHOWN, true, {}},  // already active
        {SDL_WINDOWEVENT_HIDDEN, false, {"stop"}},
        {SDL_WINDOWEVENT_SHOWN, true, {"start"}},
        {SDL_WINDOWEVENT_CLOSE, false, {"stop"}},
    };
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // Cleared for each step, so an empty list in the table means that this very event reached
        // the controller with nothing.
        controller->calls.clear();
        events.handle(step.event);
        EXPECT_EQ(delegate->active(), step.activeAfter);
        EXPECT_EQ(controller->calls, step.calls);
    }
}

namespace {

constexpr int kRecordedPasses = 6;
constexpr int kTicksPerFrame = 20;  // 30 frames a second in a timescale of 600
const moviesamples::Rgb kDrawn{40, 200, 90};

// A recording and a self-timer countdown under way in the GL view while the application is active,
// as the user leaves it.
class LeavingWhileRecordingTest : public GLViewTest {
protected:
    // The alert catcher goes in before the launch, so a failure to record ends up in alerts, where
    // the test looks for it. Recording without audio leaves the movie with pictures alone. A
    // self-timer of 5 seconds is still running when the window event arrives.
    void SetUp() override {
        GLViewTest::SetUp();
        PhotoAlbum::resetForTesting();
        CameraAlertPresenter::install(alerts);
        auto& defaults = platform::UserDefaults::standard();
        defaults.setBool("dontCopyToCameraRoll", true);
        defaults.setInteger("selfTimerDuration", 5);
        SourceHandler::theHandler()->setAudioSource(KZVideoWriter::audioNone);
        delegate->setViewController(controller);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
        delegate->applicationDidBecomeActive();
        // The names are kept in the order they are posted. photoSaving is watched in order to show
        // that it doesn't come.
        for (const char* name : {"recordingDidStop", "timerStopped", "photoSaving"})
            tokens.push_back(platform::NotificationCenter::defaultCenter().observe(
                name, [this](const platform::Notification& n) { posted.push_back(n.name); }));
        // One flat colour over the whole picture lets a single decoded pixel tell whether the
        // drawing reached the movie.
        scene->onDraw = [] {
            glClearColor(kDrawn.r / 255.0f, kDrawn.g / 255.0f, kDrawn.b / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        };
    }

    void TearDown() override {
        // The observers write to posted through this, so they go first, before stopping the timer
        // below can post anything.
        tokens.clear();
        if (view->timerRunning()) view->stopTimer();
        view->setVideoWriter(nullptr);
        ZizivEzereAppDelegate::resetForTesting();
        CameraAlertPresenter::install(nullptr);
        PhotoAlbum::resetForTesting();
        GLViewTest::TearDown();
    }

    // Starts the recording as the record button does and draws some frames of it.
    std::shared_ptr<KZVideoWriter> recordSomeFrames() {
        view->takeVideo();
        auto writer = std::dynamic_pointer_cast<KZVideoWriter>(view->videoWriter());
        if (!writer) return nullptr;
        writer->setRealTime(false);  // every pass reaches the movie, however slow the encoder
        for (int frame = 0; frame < kRecordedPasses; ++frame) {
            source->setVideoPresentationTime(platform::MediaTime::make(frame * kTicksPerFrame, 600));
            if (!pass()) return nullptr;
            clock.advance(1.0 / 30);
        }
        return writer->isRecording() ? writer : nullptr;
    }

    // Every picture of the movie, decoded.
    static std::vector<std::shared_ptr<platform::VideoFrame>> decodedFrames(const std::filesystem::path& movie) {
        std::vector<std::shared_ptr<platform::VideoFrame>> frames;
        std::string error;
        auto reader = platform::AssetReader::open(movie.string(), error);
        if (!reader || !reader->addVideoOutput() || !reader->startReading()) {
            // The ASSERT macros can't be used in a function that returns a value, so the failure
            // is noted here and an empty list goes back; the caller's check of the count then ends
            // the test.
            ADD_FAILURE() << movie << ": " << error;
            return frames;
        }
        while (auto frame = reader->copyNextVideoFrame()) frames.push_back(std::move(frame));
        return frames;
    }

    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<ZizivEzereAppDelegate> delegate = std::make_shared<ZizivEzereAppDelegate>();
    std::shared_ptr<CountingController> controller = std::make_shared<CountingController>();
    WindowLifecycleEvents events{*delegate};
    std::vector<platform::ObserverToken> tokens;
    std::vector<std::string> posted;
};

} // namespace

// The three cases share one fixture, so each begins by emptying the album and the posted names,
// and by bringing back what the case before it stopped.
TEST_F(LeavingWhileRecordingTest, TheMovieReachesTheAlbumAndTheCountdownIsCancelled) {
    struct Case {
        const char* name;
        std::uint8_t event;
        bool quits;  // the process ends after the event, as a closed window or a signal makes it
    };
    const Case cases[] = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, false},
        {"closed", SDL_WINDOWEVENT_CLOSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhotoAlbum::thePhotoAlbum()->deleteAll();
        posted.clear();
        // The case before left the delegate inactive with its source stopped. Restoring the window
        // mends the first, and source->start() below the second.
        if (!delegate->active()) events.handle(SDL_WINDOWEVENT_RESTORED);
        source->start();
        auto writer = recordSomeFrames();
        ASSERT_TRUE(writer);
        view->startStopTimer();
        ASSERT_TRUE(view->timerRunning());

        events.handle(c.event);
        EXPECT_FALSE(delegate->active());
        EXPECT_EQ(view->defaultFramebuffer(), 0u) << "the screen's memory is given back";
        // The movie is finished after the event returns. A quitting process has to wait for that
        // in one blocking call, while a hidden window goes on running its loop until the
        // notification arrives.
        if (c.quits)
            ASSERT_TRUE(finishRecordingBeforeQuitting(60));
        else
            ASSERT_TRUE(recordingtest::runUntil([&] { return !posted.empty() && posted.back() == "recordingDidStop"; }));

        // GoogleTest evaluates the message just when the check fails, so front() isn't called on
        // an empty list.
        EXPECT_TRUE(alerts->alerts.empty()) << alerts->alerts.front().message;
        EXPECT_FALSE(SourceHandler::theHandler()->recording());
        EXPECT_FALSE(view->timerRunning());
        const std::filesystem::path movie = writer->movieURL();
        ASSERT_FALSE(movie.empty());
        // Comparing the whole list also shows that the countdown added no photo to the album.
        EXPECT_EQ(PhotoAlbum::thePhotoAlbum()->files(), std::vector<std::string>{movie.filename().string()});
        EXPECT_TRUE(std::filesystem::exists(PhotoAlbum::thePhotoAlbum()->thumbnailPathForURL(movie)));
        const auto frames = decodedFrames(movie);
        // Six passes must give six pictures: none lost when the recording was cut off, none
        // doubled.
        ASSERT_EQ(frames.size(), std::size_t(kRecordedPasses));
        for (const auto& frame : frames) {
            const moviesamples::Rgb middle = moviesamples::pixelAt(*frame, frame->width() / 2, frame->height() / 2);
            // Encoding shifts colours a little, so a channel may be off by up to 12: red may lie
            // between 28 and 52.
            EXPECT_NEAR(middle.r, kDrawn.r, 12);
            EXPECT_NEAR(middle.g, kDrawn.g, 12);
            EXPECT_NEAR(middle.b, kDrawn.b, 12);
        }

        // The countdown never ends in a picture.
        for (int second = 0; second < 6; ++second) {
            clock.advance(1);
            platform::RunLoop::main().runOnce();
        }
        EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
        // The exact list fixes the order too: the countdown is cancelled before the recording has
        // stopped, and photoSaving is absent.
        EXPECT_EQ(posted, (std::vector<std::string>{"timerStopped", "recordingDidStop"}));
    }
}

// Covers both ways of having nothing to finish: no movie under way in the view, and a writer that
// was set but not started. Neither may wait or leave a file in the album.
TEST_F(LeavingWhileRecordingTest, QuittingWithoutARecordingReturnsAtOnce) {
    EXPECT_TRUE(finishRecordingBeforeQuitting(60));
    view->setVideoWriter(std::make_shared<KZVideoWriter>());
    EXPECT_TRUE(finishRecordingBeforeQuitting(60));
    EXPECT_TRUE(PhotoAlbum::thePhotoAlbum()->files().empty());
}
