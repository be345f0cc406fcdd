/*
 * Drives the view's picture taking and self-timer with a fake controller, camera and scene, and
 * judges the outcome by the picture state, the posted notifications and the photo album. A press
 * goes to the scene, which says whether a still is wanted, and then to the camera, which may
 * refuse it; a no from either falls back to a picture of the screen. The tests move time with
 * tick, so time-outs and countdown steps come at chosen moments. The album and the installed
 * controller are shared by the process, so set-up and tear-down both reset them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/PictureTakingController.h"
#include "capture/audio/ShortSoundPlayer.h"
#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/PictureWriter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/Image.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/app/GLViewTestFixture.h"

namespace {

class FakePictureTakingController : public PictureTakingController {
public:
    void showMomentaryText(const std::optional<std::string>& text, float size) override {
        // A missing text means the label is being cleared; storing a marker for it keeps the clear
        // in its place among the countdown numbers.
        texts.push_back(text.value_or("<cleared>"));
        EXPECT_EQ(size, 90);
    }
    int selfTimerDuration() const override { return duration; }
    platform::Size galleryButtonSize() const override { return {20, 10}; }
    void setGalleryButtonImage(std::shared_ptr<platform::Image> image) override { galleryImage = std::move(image); }
    void animateFlyingPhoto(std::shared_ptr<platform::Image> image, platform::Rect) override {
        flying = std::move(image);
    }

    int duration = 2;
    std::vector<std::string> texts;
    std::shared_ptr<platform::Image> galleryImage, flying;
};

// A camera that may take stills, which never arrive unless a test delivers them.
class StillCamera : public CameraTestSource {
public:
    bool canTakePicture() const override { return canTake; }
    // Counts the request before answering, so a refused still shows as one request, while a still
    // that was not asked for shows as zero.
    bool takePicture() override {
        ++stillRequests;
        return canTake && acceptsStill;
    }
    bool readyToTakePicture() const override { return ready; }

    bool canTake = true;
    bool acceptsStill = true;
    bool ready = true;
    int stillRequests = 0;
};

class StillScene : public RecordingScene {
public:
    bool srcShouldTakePicture() const override { return wantsStill; }
    void dismissDirections() override { ++dismissals; }
    bool wantsStill = true;
    int dismissals = 0;
};

class PictureTakingTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        // Starts from an empty album, so the first picture written gets the name 000000001.jpg.
        PhotoAlbum::resetForTesting();
        PictureTakingController::install(pictureController);
        ZizivEzereView::setPictureWriterFactory([] { return std::make_shared<PictureWriter>(); });
        camera->setSize(64, 48);
        SourceHandler::theHandler()->setMainSource(camera);
        camera->setView(view);
        view->setScene(stillScene);
        for (const char* name : {"photoSaving", "photoDoneSaving", "photoNotSaved", "timerStarted", "timerStopped"})
            tokens.push_back(platform::NotificationCenter::defaultCenter().observe(
                name, [this](const platform::Notification& n) {
                    posted.push_back(n.name);
                    // The controls follow the notifications as the main view controller's do.
                    if (n.name == "photoSaving") controlsEnabled = false;
                    if (n.name == "photoDoneSaving" || n.name == "photoNotSaved") controlsEnabled = true;
                }));
    }

    void TearDown() override {
        // A test that fails midway can leave the countdown running, so it is stopped while the
        // fake controller is still installed.
        if (view->timerRunning()) view->stopTimer();
        tokens.clear();
        camera->setView(nullptr);
        PictureTakingController::install(nullptr);
        PhotoAlbum::resetForTesting();
        GLViewTest::TearDown();
    }

    // Moves the clock first and then runs the main loop once, so that work that has come due by
    // the new time can run within this call.
    void tick(double seconds) {
        clock.advance(seconds);
        platform::RunLoop::main().runOnce();
    }

    std::shared_ptr<FakePictureTakingController> pictureController = std::make_shared<FakePictureTakingController>();
    std::shared_ptr<StillCamera> camera = std::make_shared<StillCamera>();
    std::shared_ptr<StillScene> stillScene = std::make_shared<StillScene>();
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> tokens;
    bool controlsEnabled = true;
};

TEST_F(PictureTakingTest, WhoTakesThePictureAndWhetherTheShutterSounds) {
    struct Case {
        const char* name;
        bool sceneWantsStill, cameraCanTake, cameraAccepts;
        int expectedState;
        bool shutter;
        int stillRequests;
    };
    // All three answers must be true for a still, which needs no shutter sound from the view. The
    // camera gets one request even when it cannot take stills, and its false answer leads to the
    // screen picture; when the scene says no, the camera is not asked and the count stays 0.
    const Case cases[] = {
        {"camera still", true, true, true, ZizivEzereView::stillRequested, false, 1},
        {"camera cannot take a still", true, false, true, ZizivEzereView::screenPictureRequested, true, 1},
        {"camera refuses the still", true, true, false, ZizivEzereView::screenPictureRequested, true, 1},
        {"effect forbids the still", false, true, true, ZizivEzereView::screenPictureRequested, true, 0},
    };
    for (const Case& c : cases) {
        // A press outside the idle state only posts photoSaving again, so each case has to begin
        // from idle to test its own decision.
        view->setPictureState(ZizivEzereView::pictureIdle);
        view->setNeedsShutterSound(true);  // left over from an earlier screen picture
        stillScene->wantsStill = c.sceneWantsStill;
        camera->canTake = c.cameraCanTake;
        camera->acceptsStill = c.cameraAccepts;
        camera->stillRequests = 0;
        view->takePicture();
        EXPECT_EQ(view->pictureState(), c.expectedState) << c.name;
        // Starting from true proves that the still path turns the flag off rather than just
        // leaving it alone.
        EXPECT_EQ(view->needsShutterSound(), c.shutter) << c.name;
        EXPECT_EQ(camera->stillRequests, c.stillRequests) << c.name;
        // When a framebuffer has been made for the picture, its width must be the one asked of the
        // camera. It is then discarded so that the next case starts without it.
        if (auto writer = view->picWriter(); writer && writer->fbCreated()) {
            EXPECT_EQ(camera->stillSizeNeeded().width, writer->size().width) << c.name;
            std::dynamic_pointer_cast<PictureWriter>(writer)->discardFb();
        }
    }
}

TEST_F(PictureTakingTest, ASourceThatIsNotReadyDoesNothingAndASecondPressOnlyRepostsSaving) {
    camera->ready = false;
    view->takePicture();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);

    camera->ready = true;
    stillScene->wantsStill = false;
    view->takePicture();
    view->takePicture();
    EXPECT_EQ(posted, (std::vector<std::string>{"photoSaving", "photoSaving"}));
    EXPECT_EQ(view->pictureState(), ZizivEzereView::screenPictureRequested);
    // One press while not ready and two afterwards make three.
    EXPECT_EQ(stillScene->dismissals, 3) << "directions go even when the source is not ready";
}

TEST_F(PictureTakingTest, AStillThatNeverComesTimesOutToIdleWithoutAFile) {
    view->takePicture();
    ASSERT_EQ(view->pictureState(), ZizivEzereView::stillRequested);
    EXPECT_FALSE(controlsEnabled);
    EXPECT_FALSE(view->readyForFrame()) << "camera frames wait for the still";

    // After 5 seconds the view must still be waiting and after 10 it must have given up, so the
    // limit lies between the two.
    tick(5);
    EXPECT_EQ(view->pictureState(), ZizivEzereView::stillRequested);
    tick(5);
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
    EXPECT_TRUE(view->readyForFrame());
    EXPECT_TRUE(controlsEnabled);
    EXPECT_EQ(posted, (std::vector<std::string>{"photoSaving", "photoNotSaved"}));
    EXPECT_FALSE(view->picWriter()->fbCreated()) << "the still-sized framebuffer is let go";
    // Pictures are written on this queue, so it is drained first; otherwise a late write could
    // slip past the check for an empty album.
    PictureWriter::pictureTakingQueue().drain();
    EXPECT_TRUE(PhotoAlbum::thePhotoAlbum()->files().empty());
}

TEST_F(PictureTakingTest, AStillThatArrivesInTimeIsWrittenAndTheTimeOutStaysQuiet) {
    view->takePicture();
    ASSERT_TRUE(pass(true));  // the still's picture pass
    // Saving moves between the picture queue and the main loop. Each turn runs the main loop,
    // empties the queue and runs the main loop again, so several hops in either direction are
    // finished before the checks.
    for (int turn = 0; turn < 3; ++turn) {
        platform::RunLoop::main().runOnce();
        PictureWriter::pictureTakingQueue().drain();
        platform::RunLoop::main().runOnce();
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"photoSaving", "photoDoneSaving"}));
    EXPECT_EQ(PhotoAlbum::thePhotoAlbum()->files(), std::vector<std::string>{"000000001.jpg"});
    ASSERT_NE(pictureController->galleryImage, nullptr);
    EXPECT_EQ(pictureController->galleryImage->width, 20);
    ASSERT_NE(pictureController->flying, nullptr);

    view->takePicture();  // the next picture may wait for its own still
    tick(9);
    EXPECT_EQ(view->pictureState(), ZizivEzereView::stillRequested) << "an old time-out never ends a newer picture";
    if (auto writer = std::dynamic_pointer_cast<PictureWriter>(view->picWriter())) writer->discardFb();
}

TEST_F(PictureTakingTest, SelfTimerCountsDownOnceASecondWithBeepsThenTakesThePicture) {
    stillScene->wantsStill = false;
    // The count is a running total, so only the difference from this point is meaningful.
    const int beepsBefore = ShortSoundPlayer::totalPlayCount();
    view->startStopTimer();
    EXPECT_TRUE(view->timerRunning());
    EXPECT_EQ(pictureController->texts, std::vector<std::string>{"2"});
    EXPECT_EQ(ShortSoundPlayer::totalPlayCount(), beepsBefore + 1);

    tick(0.5);
    EXPECT_EQ(pictureController->texts.size(), 1u);
    tick(0.5);
    EXPECT_EQ(pictureController->texts, (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(ShortSoundPlayer::totalPlayCount(), beepsBefore + 2);
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);

    // With a duration of 2, the start shows 2 and one second later 1; after two seconds the text
    // is cleared, the timer stops and the picture is requested.
    tick(1);
    EXPECT_EQ(pictureController->texts, (std::vector<std::string>{"2", "1", "<cleared>"}));
    EXPECT_EQ(ShortSoundPlayer::totalPlayCount(), beepsBefore + 2) << "no beep at zero";
    EXPECT_FALSE(view->timerRunning());
    EXPECT_EQ(view->pictureState(), ZizivEzereView::screenPictureRequested);
    EXPECT_EQ(posted, (std::vector<std::string>{"timerStarted", "timerStopped", "photoSaving"}));

    tick(5);
    EXPECT_EQ(pictureController->texts.size(), 3u) << "the timer is gone";
}

TEST_F(PictureTakingTest, ASecondPressDuringTheCountdownCancelsIt) {
    pictureController->duration = 5;
    view->startStopTimer();
    tick(1);
    view->startStopTimer();
    EXPECT_FALSE(view->timerRunning());
    EXPECT_EQ(view->timerValue(), 0);
    // Four seconds were left at the cancel, so ten more would reveal a countdown that had kept
    // going.
    tick(10);
    EXPECT_EQ(posted, (std::vector<std::string>{"timerStarted", "timerStopped"}));
    EXPECT_EQ(pictureController->texts, (std::vector<std::string>{"5", "4", "<cleared>"}));
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
}

// Filling a 20 by 10 button from a 90 by 15 picture scales it by 10/15 to 60 by 10 and keeps the
// middle 20 columns, which come from source columns 30 to 59, the green third.
TEST_F(PictureTakingTest, GalleryButtonImageIsTheCentreOfThePictureFillingTheButton) {
    // A wide picture: left third red, middle green, right third blue; the 2:1 button shows the middle.
    auto image = std::make_shared<platform::Image>(platform::Image::blank(90, 15));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 90; ++x) {
            std::uint8_t* p = image->pixel(x, y);
            // x / 30 picks the channel: 0 to 29 gives red, 30 to 59 green and 60 to 89 blue.
            p[x / 30] = 255;
            p[3] = 255;
        }
    view->setLastPhoto(image);
    ASSERT_NE(pictureController->galleryImage, nullptr);
    const platform::Image& shown = *pictureController->galleryImage;
    ASSERT_EQ(shown.width, 20);
    ASSERT_EQ(shown.height, 10);
    EXPECT_GT(shown.pixel(10, 5)[1], 200);
    // Columns 1 and 18 lie just inside the crop, where scaling may mix in a little of the
    // neighbouring colour, so the limits leave room for it.
    EXPECT_LT(shown.pixel(1, 5)[0], 60);
    EXPECT_LT(shown.pixel(18, 5)[2], 60);
    view->makeFlyingPhotoImage(nullptr);
    EXPECT_EQ(pictureController->flying, nullptr);
}

TEST_F(PictureTakingTest, CanAutorotateUnlessRecording) {
    EXPECT_TRUE(view->canAutorotate());
    auto writer = std::make_shared<FakeVideoWriter>(8, 8);
    view->setVideoWriter(writer);
    EXPECT_FALSE(view->canAutorotate());
    // The writer stays attached here; its recording state, not its presence, is what blocks
    // rotation.
    writer->recording = false;
    EXPECT_TRUE(view->canAutorotate());
    view->setVideoWriter(nullptr);
}

} // namespace
