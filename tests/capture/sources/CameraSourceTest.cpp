// The camera source on the synthetic camera, driven by a manual clock: capture states, stills,
// access failures and where the camera picture lands.
#include "capture/sources/CameraSource.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "capture/sources/CameraWaitFrame.h"
#include "capture/sources/FaceDetection.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/CaptureDeviceInput.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/CaptureStillImageOutput.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/support/PictureOrientation.h"
#include "tests/support/ReleasedGLLock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::SyntheticCamera;

class FakeAlertPresenter : public CameraAlertPresenter {
public:
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    void openURL(const std::string& url) override { opened.push_back(url); }

    std::vector<Alert> alerts;
    std::vector<std::string> opened;
};

// The plain picture, drawn by a standard effect over the whole scene as every effect draws the live
// picture.
class PlainPictureScene : public Scene {
public:
    void draw() override {
        const platform::Size size = sceneSize();
        if (!effect_) {
            if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
            effect_ = std::make_shared<StandardEffect>();
            effect_->createShader();
            effect_->setup();
            effect_->setFullScreen(true);
            effect_->setEffectMods(std::make_shared<EffectMods>());
        }
        effect_->setSize(size);
        effect_->setFullSize(size);
        effect_->setStableSize(size);
        effect_->setSourceTextureUnit(0);
        effect_->processWithEmbed(true, false, true, true);
        for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    }
    bool needsDepth() const override { return false; }

private:
    std::shared_ptr<StandardEffect> effect_;
};

class CameraSourceTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        CameraSource::resetRunStateForTesting();
        CameraAlertPresenter::install(alerts);
        makeCamera(smallCamera());
    }

    // Small frames and stills keep the GL work quick on a software renderer.
    static platform::SyntheticCameraConfiguration smallCamera() {
        platform::SyntheticCameraConfiguration configuration;
        configuration.frameSizes = {{64, 48}};
        configuration.stillSize = {128, 96};
        configuration.startupDelay = 0.5;
        configuration.stillDelay = 0.3;
        return configuration;
    }

    void TearDown() override {
        if (camera) {
            camera->stop();
            finishWork();
            camera->setView(nullptr);
        }
        CameraAlertPresenter::install(nullptr);
        platform::CaptureBackend::setCurrent(nullptr);
        CameraSource::resetRunStateForTesting();
        GLViewTest::TearDown();
    }

    void makeCamera(platform::SyntheticCameraConfiguration configuration) {
        synthetic = SyntheticCamera::create(configuration);
        platform::CaptureBackend::setCurrent(synthetic);
        camera = std::make_shared<CameraSource>();
        camera->setView(view);
        SourceHandler::theHandler()->setMainSource(camera);
    }

    // Runs what the queues and the main loop hold, with the GL lock let go.
    void finishWork() {
        ReleasedGLLock released(context());
        for (int round = 0; round < 3; ++round) {
            SourceHandler::theHandler()->startStopQueue().drain();
            synthetic->pump();
            synthetic->deliverFrame();
            SourceHandler::theHandler()->dispatchQueue().drain();
            platform::CaptureStillImageOutput::completionQueue()->drain();
            SourceHandler::theHandler()->dispatchQueue().drain();
            platform::RunLoop::main().runOnce();
        }
    }

    // Starts the camera and lets its first frame arrive.
    void startRunning() {
        camera->start();
        finishWork();
        clock.advance(0.6);
        finishWork();
        ASSERT_EQ(camera->state(), CameraCaptureState::running);
    }

    // Frames large enough for the test picture's frame counter to survive drawing.
    void useLegibleCamera() {
        camera.reset();
        auto configuration = smallCamera();
        configuration.frameSizes = {{128, 96}};
        configuration.stillSize = {256, 192};
        makeCamera(configuration);
    }

    // A new view of the given size and orientation (with its own picture writer) shows the camera's
    // picture as the effects do.
    void showPlainPictureIn(int width, int height, int orientation) {
        controller->orientation = orientation;
        view->deleteFramebuffer();
        view = std::make_shared<ZizivEzereView>();
        view->setContext(sharedContext());
        view->setBounds(platform::Rect::make(0, 0, float(width), float(height)));
        view->awakeFromNib();
        view->setScene(std::make_shared<PlainPictureScene>());
        camera->setView(view);
    }

    static platform::Image imageOf(const platform::PresentedImage& presented) {
        platform::Image image = platform::Image::blank(presented.width, presented.height);
        image.pixels = presented.rgba;
        return image;
    }

    platform::CaptureDevicePosition sessionCameraPosition() const {
        for (auto& input : camera->captureSession()->inputs())
            if (input->device()->mediaType() == platform::MediaType::Video) return input->device()->position();
        return platform::CaptureDevicePosition::Unspecified;
    }

    std::shared_ptr<FakeAlertPresenter> alerts = std::make_shared<FakeAlertPresenter>();
    std::shared_ptr<SyntheticCamera> synthetic;
    std::shared_ptr<CameraSource> camera;
};

} // namespace

TEST_F(CameraSourceTest, FirstFrameStartsRunningAndFramesRenderPassesOfTheSourceSize) {
    camera->start();
    EXPECT_EQ(camera->state(), CameraCaptureState::starting);
    finishWork();
    EXPECT_EQ(camera->state(), CameraCaptureState::starting) << "the camera is still warming up";
    EXPECT_FALSE(camera->readyToTakePicture());

    clock.advance(0.6);
    finishWork();
    EXPECT_EQ(camera->state(), CameraCaptureState::running);
    EXPECT_TRUE(camera->readyToTakePicture());
    EXPECT_EQ(camera->sourceWidth(), 64);
    EXPECT_EQ(camera->sourceHeight(), 48);
    EXPECT_GE(camera->frameNumber(), 1);
    // The recording scene needs source data: the read-back copy is there, with the picture's average.
    EXPECT_TRUE(camera->gotSourceData());
    EXPECT_EQ(camera->dataWidth(), 128);
    EXPECT_GT(camera->average(), 0.05f);
    EXPECT_GE(scene->draws, 1);
    EXPECT_TRUE(camera->skipBlankFrame()) << "display-link passes add nothing while frames flow";
}

// The small copy holds too few pixels of a face for its eyes to be found: while an effect asks
// for faces the copy is as large as the detector looks at, in the picture's proportions.
TEST_F(CameraSourceTest, AskingForFacesReadsBackACopyLargeEnoughForTheDetector) {
    bool ask = true;
    scene->onDraw = [&] { EffectEnvironment::current()->setNeedFaceDetection(ask); };
    startRunning();
    finishWork();
    EXPECT_EQ(camera->dataWidth(), FaceDetection::detectedSide);
    EXPECT_EQ(camera->dataHeight(), FaceDetection::detectedSide * 48 / 64);
    EXPECT_GT(camera->average(), 0.05f);

    ask = false;
    finishWork();
    camera->finishFaceDetection();
    EXPECT_EQ(camera->dataWidth(), 128) << "the effects reading pixels keep their small copy";
    EXPECT_EQ(camera->dataHeight(), 128);
}

// The detector finds upright faces only: the copy it is handed shows the picture as the screen does.
TEST_F(CameraSourceTest, TheDetectorIsHandedTheLivePictureUpright) {
    useLegibleCamera();
    showPlainPictureIn(128, 96, 3);
    auto plain = std::dynamic_pointer_cast<Scene>(view->scene());
    ASSERT_TRUE(plain);
    startRunning();
    // Asked from the last pass, so the next frame's copy is the detector's.
    SourceHandler::theHandler()->setNeedFaceDetection(true);
    finishWork();
    ASSERT_TRUE(camera->gotSourceData());
    const FaceDetection::Pixels pixels{camera->sourceData(),  camera->dataWidth(),  camera->dataHeight(),
                                       camera->dataRowSkip(), camera->redOffset(),  camera->greenOffset(),
                                       camera->blueOffset(),  camera->dataRowsBottomFirst(),
                                       camera->sourceWidth(), camera->sourceHeight()};
    int step = 0;
    const platform::GreyPicture grey = FaceDetection::greyPicture(pixels, step);
    platform::Image seen = platform::Image::blank(grey.width, grey.height);
    for (std::size_t i = 0; i < grey.pixels.size(); ++i)
        for (std::size_t c = 0; c < 3; ++c) seen.pixels[i * 4 + c] = grey.pixels[i];
    // Compared in grey on both sides: the colours that tell the turns apart are gone from the copy.
    platform::Image shown = imageOf(presented());
    for (std::size_t i = 0; i < shown.pixels.size(); i += 4) {
        std::uint8_t* p = shown.pixels.data() + i;
        p[0] = p[1] = p[2] = std::uint8_t((77 * p[0] + 150 * p[1] + 29 * p[2]) / 256);
    }
    EXPECT_TRUE(showsTurned(shown, seen, PictureTurn::Upright));
}

TEST_F(CameraSourceTest, SwitchingToVideoModeReconfiguresThenSettlesForAQuarterSecond) {
    startRunning();
    std::vector<const void*> senders;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe(
        "audioCaptureStartedStopped", [&](const platform::Notification& n) { senders.push_back(n.sender); });

    // Hold the start-stop queue so the rebuild cannot run before the state is looked at.
    std::binary_semaphore gate{0};
    SourceHandler::theHandler()->startStopQueue().async([&gate] { gate.acquire(); });
    camera->setCaptureAudio(true);
    EXPECT_EQ(camera->state(), CameraCaptureState::reconfiguring);
    gate.release();
    {
        ReleasedGLLock released(context());
        SourceHandler::theHandler()->startStopQueue().drain();
    }
    EXPECT_EQ(camera->state(), CameraCaptureState::settling);
    platform::RunLoop::main().runOnce();
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.back(), camera.get()) << "the rebuilt session names its source";
    EXPECT_FALSE(camera->canTakePicture());

    clock.advance(0.2);
    camera->queueDisplay();
    EXPECT_EQ(camera->state(), CameraCaptureState::settling);
    clock.advance(0.1);
    camera->queueDisplay();
    EXPECT_EQ(camera->state(), CameraCaptureState::running);
}

// Observers (the shutter and video buttons) hear of a mode change exactly once: from the rebuilt
// session naming the camera, or at once without a sender when no session runs or nothing changes.
TEST_F(CameraSourceTest, ModeChangeIsAnnouncedOnce) {
    struct Case {
        const char* name;
        bool running, captureAudio;
        bool namesCamera;
    };
    const Case cases[] = {
        {"running, to video mode", true, true, true},
        {"running, unchanged", true, false, false},
        {"stopped, to video mode", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->stop();
        finishWork();
        camera->setCaptureAudio(false);
        if (c.running) startRunning();
        std::vector<const void*> senders;
        platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe(
            "audioCaptureStartedStopped", [&](const platform::Notification& n) { senders.push_back(n.sender); });

        camera->setCaptureAudio(c.captureAudio);
        finishWork();
        clock.advance(0.3);
        finishWork();
        EXPECT_EQ(camera->captureAudio(), c.captureAudio);
        ASSERT_EQ(senders.size(), 1u);
        EXPECT_EQ(senders[0], c.namesCamera ? static_cast<const void*>(camera.get()) : nullptr);
    }
}

TEST_F(CameraSourceTest, SwapWhileStartingOnlyTogglesTheSideAndALaterCameraOpensTheSwappedSide) {
    EXPECT_TRUE(camera->front()) << "two cameras: a new camera source opens the front one";
    camera->start();
    finishWork();
    ASSERT_EQ(camera->state(), CameraCaptureState::starting);
    camera->swapCameras();
    finishWork();
    EXPECT_FALSE(camera->front());
    EXPECT_EQ(sessionCameraPosition(), platform::CaptureDevicePosition::Front) << "the session keeps its camera";

    // Running: the swap replaces the camera, settles, and is remembered for the run.
    clock.advance(0.6);
    finishWork();
    camera->stop();
    finishWork();
    startRunning();
    EXPECT_EQ(sessionCameraPosition(), platform::CaptureDevicePosition::Back);
    camera->swapCameras();
    {
        ReleasedGLLock released(context());
        SourceHandler::theHandler()->startStopQueue().drain();
    }
    EXPECT_EQ(camera->state(), CameraCaptureState::settling);
    EXPECT_EQ(sessionCameraPosition(), platform::CaptureDevicePosition::Front);
    EXPECT_TRUE(std::make_shared<CameraSource>()->front());
    clock.advance(0.3);
    camera->queueDisplay();
    ASSERT_EQ(camera->state(), CameraCaptureState::running);
    camera->swapCameras();
    finishWork();
    EXPECT_FALSE(std::make_shared<CameraSource>()->front()) << "the last swap chose the back camera";
}

TEST_F(CameraSourceTest, RefusedAccessShowsTheAlertOnceAndOtherInputErrorsNone) {
    struct Case {
        SyntheticCamera::Fault fault;
        std::size_t alertsAfterTwoStarts;
    };
    for (Case c : {Case{SyntheticCamera::Fault::InputError, 0}, Case{SyntheticCamera::Fault::AccessRefused, 1}}) {
        SCOPED_TRACE(int(c.fault));
        CameraSource::resetRunStateForTesting();
        alerts->alerts.clear();
        synthetic->setFault(c.fault, true);
        for (int attempt = 0; attempt < 2; ++attempt) {
            camera->start();
            finishWork();
            EXPECT_EQ(camera->state(), CameraCaptureState::stopped);
            EXPECT_FALSE(camera->captureSession()->isRunning());
            camera->stop();
            finishWork();
        }
        ASSERT_EQ(alerts->alerts.size(), c.alertsAfterTwoStarts);
        synthetic->setFault(c.fault, false);
    }
    const auto& alert = alerts->alerts.front();
    EXPECT_EQ(alert.title, "Can't Use Camera");
    EXPECT_EQ(alert.message, "This app has been denied access to your camera.  Please go to the Settings app and "
                             "select Privacy, then Camera, then grant Vantor access.");
    EXPECT_EQ(alert.cancelButton, "OK");
    ASSERT_EQ(alert.otherButtons, std::vector<std::string>{"Help"});
    alert.completion(-1);
    EXPECT_TRUE(alerts->opened.empty());
    alert.completion(0);
    ASSERT_EQ(alerts->opened.size(), 1u);
    EXPECT_TRUE(alerts->opened[0].ends_with("/apps/VantorBooth/photos.html"));
}

TEST_F(CameraSourceTest, NoCameraAtAllStaysStoppedWithoutAnAlert) {
    camera.reset();
    auto configuration = smallCamera();
    configuration.cameraCount = 0;
    makeCamera(configuration);
    EXPECT_FALSE(CameraSource::hasTwoCameras());
    camera->start();
    finishWork();
    EXPECT_EQ(camera->state(), CameraCaptureState::stopped);
    EXPECT_TRUE(alerts->alerts.empty());
}

TEST_F(CameraSourceTest, PhotoModeOnTheBackCameraTakesStillsAndShrinksThemToTheNeededSize) {
    camera.reset();
    auto configuration = smallCamera();
    configuration.stillSize = {3264, 2448};
    makeCamera(configuration);
    camera->setFront(false);
    startRunning();
    ASSERT_TRUE(camera->canTakePicture());
    EXPECT_EQ(camera->stillSize(), (platform::Size{3264, 2448})) << "no 1920 x 1080 listed: the preset fell back";

    camera->setStillSizeNeeded({1632, 1224});
    view->setPictureState(ZizivEzereView::stillRequested);
    ASSERT_TRUE(camera->takePicture());
    clock.advance(0.3);
    {
        ReleasedGLLock released(context());
        synthetic->pump();
        platform::CaptureStillImageOutput::completionQueue()->drain();
    }
    EXPECT_EQ(camera->sourceWidth(), 1632);
    EXPECT_EQ(camera->sourceHeight(), 1224);
    EXPECT_EQ(CameraSource::conversionRenderTexture()->size(), (platform::Size{1632, 1224}));
    EXPECT_FALSE(camera->metadata().empty()) << "the still's attachments";
    EXPECT_EQ(view->pictureState(), ZizivEzereView::stillRequested) << "the picture pass waits 0.2 s";
    clock.advance(0.2);
    finishWork();
    EXPECT_NE(view->pictureState(), ZizivEzereView::stillRequested);
}

TEST_F(CameraSourceTest, FrontCameraAndVideoModeTakeNoStills) {
    startRunning();
    EXPECT_TRUE(camera->front());
    EXPECT_FALSE(camera->canTakePicture());
    EXPECT_FALSE(camera->takePicture());
    EXPECT_EQ(camera->stillSize(), (platform::Size{3264, 2448}));
}

TEST_F(CameraSourceTest, AFailedStillLeavesThePictureStateIdle) {
    camera->setFront(false);
    startRunning();
    synthetic->setFault(SyntheticCamera::Fault::NoStill, true);
    view->setPictureState(ZizivEzereView::stillRequested);
    ASSERT_TRUE(camera->takePicture());
    clock.advance(0.3);
    finishWork();
    EXPECT_EQ(view->pictureState(), ZizivEzereView::pictureIdle);
    EXPECT_TRUE(view->readyForFrame()) << "live frames flow again";
}

TEST_F(CameraSourceTest, FlashModeReportsTorchWhateverTheFlashSays) {
    camera->setFront(false);
    EXPECT_TRUE(camera->hasFlash());
    camera->setFlashMode(1);
    EXPECT_EQ(camera->flashMode(), 1);
    camera->setFlashMode(3);
    EXPECT_EQ(camera->flashMode(), 3);
    camera->setFlashMode(2);
    EXPECT_EQ(camera->flashMode(), 2);
    EXPECT_TRUE(camera->focusOnPoint({0.25f, 0.75f}));
    camera->setFront(true);
    EXPECT_FALSE(camera->hasFlash());
    EXPECT_FALSE(camera->focusOnPoint({0.5f, 0.5f})) << "the synthetic front camera has no focus point";
}

TEST_F(CameraSourceTest, WaitingPictureShowsUntilFramesFlow) {
    camera->start();
    finishWork();
    camera->startFrame();
    EXPECT_TRUE(camera->fillerFrame());
    EXPECT_NE(camera->textureName(), 0u);
    EXPECT_FLOAT_EQ(camera->fillerFrameRatio(), 480.0f / 360.0f);
    clock.advance(0.6);
    finishWork();
    camera->startFrame();
    EXPECT_FALSE(camera->fillerFrame());
}

// What the camera shows, through the texture matrix as every effect maps the live picture: the
// test picture upright, mirrored on the front camera as a front camera's picture is, whichever
// way the view is held. The synthetic sensors deliver it turned as a phone's would.
TEST_F(CameraSourceTest, LivePictureIsUprightForBothCamerasWhicheverWayTheViewIsHeld) {
    struct Case {
        bool front;
        int orientation;
    };
    const Case cases[] = {{false, 3}, {true, 3}, {false, 1}, {true, 1}, {false, 4}, {true, 4}, {false, 2}, {true, 2}};
    useLegibleCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.front ? "front" : "back") << ", orientation " << c.orientation);
        const bool portrait = c.orientation <= 2;
        // The camera's frames fill a view of their shape, turned for a portrait one.
        const int width = portrait ? 96 : 128, height = portrait ? 128 : 96;
        showPlainPictureIn(width, height, c.orientation);
        camera->setFront(c.front);
        startRunning();
        const platform::Image shown = imageOf(presented());
        ASSERT_EQ(shown.width, width);
        EXPECT_TRUE(showsTurned(syntheticPictureShownIn(shown), shown, c.front ? PictureTurn::Mirrored : PictureTurn::Upright));
        EXPECT_EQ(camera->dataRotated(), portrait) << "a quarter turn exchanges the picture's sides";
        camera->stop();
        finishWork();
    }
}

// A full-size still becomes the picture through the same matrix: upright in either shape of view.
TEST_F(CameraSourceTest, StillPicturesAreUprightWhicheverWayTheViewIsHeld) {
    useLegibleCamera();
    for (int orientation : {3, 1}) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const bool portrait = orientation == 1;
        const int width = portrait ? 96 : 128, height = portrait ? 128 : 96;
        auto writer = std::make_shared<FakePictureWriter>(width, height);
        ZizivEzereView::setPictureWriterFactory([writer] { return writer; });
        showPlainPictureIn(width, height, orientation);
        camera->setFront(false);
        startRunning();
        view->setPictureState(ZizivEzereView::stillRequested);
        ASSERT_TRUE(camera->takePicture());
        clock.advance(0.3); // the still arrives and is converted ...
        finishWork();
        clock.advance(0.2); // ... and its picture pass follows
        finishWork();
        ASSERT_EQ(writer->finishCount, 1);
        // The picture target holds the picture top row first.
        platform::Image picture = platform::Image::blank(width, height);
        picture.pixels = writer->finishedPixels;
        EXPECT_TRUE(showsTurned(syntheticPictureShownIn(picture), picture, PictureTurn::Upright));
        view->setPictureState(ZizivEzereView::pictureIdle);
        camera->stop();
        finishWork();
    }
}

// The countdown shown while no frames flow reads upright through the effects, its sweep starting
// straight up.
TEST_F(CameraSourceTest, WaitingPictureIsUprightOnScreen) {
    showPlainPictureIn(480, 360, 3);
    camera->start();
    finishWork();
    clock.advance(0.3);
    {
        ReleasedGLLock released(context());
        camera->display();
    }
    ASSERT_TRUE(camera->fillerFrame());
    const std::vector<std::uint8_t> grey = CameraWaitFrame::draw(480, 360, 0.3);
    platform::Image expected = platform::Image::blank(480, 360);
    for (std::size_t i = 0; i < grey.size(); ++i) {
        std::fill_n(&expected.pixels[i * 4], 3, grey[i]);
        expected.pixels[i * 4 + 3] = 255;
    }
    EXPECT_TRUE(showsTurned(expected, imageOf(presented()), PictureTurn::Upright));
}

// The capture outputs deliver on the handler's queues, so a camera that ran holds them; that must
// not keep a replaced handler alive, and each queue's thread ends with the last of its users.
TEST_F(CameraSourceTest, AReplacedHandlerEndsAndItsQueuesEndWithTheirUsers) {
    for (bool videoMode : {false, true}) {
        SCOPED_TRACE(videoMode ? "video mode" : "photo mode");
        if (!camera) makeCamera(smallCamera());
        SourceHandler::theHandler()->setCaptureAudio(videoMode);
        camera->setCaptureAudio(videoMode);
        startRunning();
        std::weak_ptr<SourceHandler> replaced = SourceHandler::theHandler();
        std::weak_ptr<platform::SerialQueue> frameQueue = replaced.lock()->sharedDispatchQueue();
        std::weak_ptr<platform::SerialQueue> soundQueue = replaced.lock()->sharedAudioQueue();
        camera->stop();
        finishWork();

        SourceHandler::resetForTesting();
        EXPECT_TRUE(replaced.expired());
        EXPECT_FALSE(frameQueue.expired()) << "the camera's video output still delivers on it";
        EXPECT_EQ(soundQueue.expired(), !videoMode) << "only video mode has a sound output";
        camera.reset();
        EXPECT_TRUE(frameQueue.expired());
        EXPECT_TRUE(soundQueue.expired());
    }
}
