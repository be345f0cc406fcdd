// The camera source on V4L2 webcams, simulated down to their device calls: the picture each one
// sends reaches the screen, a still is taken, and an unplugged webcam is lived with.
#include "capture/sources/CameraSource.h"

#include "engine/render/RenderTexture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/CaptureSessionNotifications.h"
#include "platform/media/capture/CaptureStillImageOutput.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/V4L2Camera.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/support/FakeWebcams.h"
#include "tests/support/ReleasedGLLock.h"

#include <linux/videodev2.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::SyntheticTestPicture;

// The camera's picture over the whole view through the camera's own texture matrix, as effects draw it.
const char* kVertex = R"(
attribute vec2 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
varying vec2 t;
void main() { t = (textureBaseMatrix * vec3(tcoord, 1.0)).xy; gl_Position = vec4(position, 0.0, 1.0); })";
const char* kFragment = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 t;
void main() { gl_FragColor = texture2D(picture, t); })";

// An RGBA picture of W x H, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

// The test picture a webcam sent, as RGB.
Picture sentPicture(int width, int height, std::uint32_t frame)
{
    auto bgra = platform::PixelBuffer::create(platform::PixelFormat::BGRA, width, height);
    SyntheticTestPicture::draw(*bgra, frame);
    Picture picture{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* from = bgra->baseAddress(0) + std::size_t(y) * bgra->bytesPerRow(0) + 4 * x;
            std::uint8_t* to = picture.rgba.data() + (std::size_t(y) * width + x) * 4;
            to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = 255;
        }
    return picture;
}

// Mean difference per channel between what is shown and the sent picture scaled over it, mirrored
// left to right when asked: a picture turned, flipped or of other colours is far off.
double meanDifference(const Picture& shown, const Picture& sent, bool mirrored)
{
    double sum = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            int sx = int((x + 0.5) * sent.width / shown.width);
            const int sy = int((y + 0.5) * sent.height / shown.height);
            if (mirrored)
                sx = sent.width - 1 - sx;
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(shown.pixel(x, y)[c]) - int(sent.pixel(sx, sy)[c]));
        }
    return sum / (3.0 * shown.width * shown.height);
}

std::optional<std::uint32_t> counterOf(const Picture& shown)
{
    const int row = shown.height - SyntheticTestPicture::counterHeight(shown.height) / 2;
    return SyntheticTestPicture::decodeFrameCounter(shown.pixel(0, row), shown.width, 4);
}

class CameraSourceWebcamTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        CameraSource::resetRunStateForTesting();
        program_ = compileProgram(kVertex, kFragment);
        scene->onDraw = [this] { drawCameraPicture(); };
    }

    void TearDown() override {
        if (camera) {
            camera->stop();
            finishWork();
            camera->setView(nullptr);
        }
        platform::CaptureBackend::setCurrent(nullptr);
        CameraSource::resetRunStateForTesting();
        glDeleteProgram(program_);
        GLViewTest::TearDown();
    }

    // Plugs the webcams in (the first faces the user) and makes the camera source on them.
    std::vector<std::string> plugIn(const std::vector<FakeWebcam>& plugged) {
        std::vector<std::string> paths;
        for (auto& webcam : plugged) paths.push_back(webcams->plugIn(webcam));
        platform::CaptureBackend::setCurrent(platform::V4L2Camera::create(webcams->folder().string(), webcams));
        camera = std::make_shared<CameraSource>();
        camera->setView(view);
        SourceHandler::theHandler()->setMainSource(camera);
        return paths;
    }

    void resizeView(int width, int height) {
        view->setBounds(platform::Rect::make(0, 0, float(width), float(height)));
        view->deleteFramebuffer();
    }

    // Runs what the queues and the main loop hold, with the GL lock let go.
    void finishWork() {
        ReleasedGLLock released(context());
        for (int round = 0; round < 2; ++round) {
            SourceHandler::theHandler()->startStopQueue().drain();
            SourceHandler::theHandler()->dispatchQueue().drain();
            platform::CaptureStillImageOutput::completionQueue()->drain();
            SourceHandler::theHandler()->dispatchQueue().drain();
            platform::RunLoop::main().runOnce();
        }
    }

    // The webcam sends a frame and it goes through the camera source.
    bool sendFrame(const std::string& path) {
        bool sent = false;
        {
            ReleasedGLLock released(context());
            sent = webcams->sendFrame(path);
        }
        finishWork();
        return sent;
    }

    // Starts the camera and lets frames arrive; answers the number of the last one.
    std::uint32_t startRunning(const std::string& path, int frames = 2) {
        camera->start();
        finishWork();
        for (int frame = 0; frame < frames; ++frame) EXPECT_TRUE(sendFrame(path));
        EXPECT_EQ(camera->state(), CameraCaptureState::running);
        return webcams->lastFrameNumber(path);
    }

    Picture shown() const { return {presented().width, presented().height, presented().rgba}; }

    void drawCameraPicture() {
        std::array<float, 9> matrix{};
        camera->loadMatrix(matrix, view->bounds().size);
        glUseProgram(program_);
        glUniformMatrix3fv(glGetUniformLocation(program_, "textureBaseMatrix"), 1, GL_FALSE, matrix.data());
        glUniform1i(glGetUniformLocation(program_, "picture"), 0);
        drawFullScreenQuad(program_);
    }

    std::shared_ptr<FakeWebcams> webcams = std::make_shared<FakeWebcams>(
        std::filesystem::temp_directory_path() /
        ("vantor-webcams-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::shared_ptr<CameraSource> camera;

private:
    GLuint program_ = 0;
};

} // namespace

// Each webcam's frames reach the view as it sent them: its colours, upright, mirrored like a mirror
// (it faces the user), and the last frame sent.
TEST_F(CameraSourceWebcamTest, EachWebcamShowsThePictureItSentMirroredAndUpright) {
    struct Case {
        const char* name;
        FakeWebcam webcam;
        std::uint32_t fourcc;
    };
    const Case cases[] = {{"YUYV", FakeWebcam::yuyv(), V4L2_PIX_FMT_YUYV},
                          {"MJPEG", FakeWebcam::mjpeg(), V4L2_PIX_FMT_MJPEG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = plugIn({c.webcam})[0];
        // The picture's own shape, so that the whole of it is shown.
        resizeView(96, 54);
        const std::uint32_t last = startRunning(path);
        EXPECT_TRUE(camera->front()) << "the only webcam faces the user";
        const auto streamed = webcams->format(path);
        EXPECT_EQ(streamed.fourcc, c.fourcc);
        ASSERT_EQ(camera->sourceWidth(), streamed.width);
        ASSERT_EQ(camera->sourceHeight(), streamed.height);
        EXPECT_EQ(streamed.width * 9, streamed.height * 16) << "the High preset's 1280 x 720";

        const Picture picture = shown();
        ASSERT_EQ(picture.width, 96);
        ASSERT_EQ(picture.height, 54);
        const Picture sent = sentPicture(streamed.width, streamed.height, last);
        const double mirroredDifference = meanDifference(picture, sent, true);
        EXPECT_LT(mirroredDifference, 6.0);
        EXPECT_GT(meanDifference(picture, sent, false), 40.0) << "not mirrored";
        EXPECT_EQ(counterOf(picture), last);
        // The white mark of the picture's top-left corner shows at the top right.
        const int mark = SyntheticTestPicture::markSize(96, 54);
        EXPECT_GT(picture.pixel(96 - mark / 2, mark / 2)[1], 200);
        EXPECT_LT(picture.pixel(mark / 2, mark / 2)[1], 60);

        camera->stop();
        finishWork();
        camera->setView(nullptr);
        camera.reset();
        webcams->unplug(path);
    }
}

// Photo mode on the second webcam (the back one) takes a full-size still: one frame of the webcam's
// largest size, converted at the size the picture needs, after which live frames flow again.
TEST_F(CameraSourceWebcamTest, BackWebcamTakesAStillOfTheFrameItSent) {
    const std::string path = plugIn({FakeWebcam::yuyv(), FakeWebcam::mjpeg()})[1];
    camera->setFront(false);
    resizeView(96, 54);
    startRunning(path);
    ASSERT_TRUE(camera->canTakePicture());
    EXPECT_EQ(camera->stillSize(), (platform::Size{1920, 1080}));

    // The picture pass has nothing to write into, so the view is ready for live frames right after it.
    ZizivEzereView::setPictureWriterFactory([] { return nullptr; });
    camera->setStillSizeNeeded({192, 108});
    view->setPictureState(ZizivEzereView::stillRequested);
    ASSERT_TRUE(camera->takePicture());
    for (int frame = 0; frame < 4 && camera->sourceWidth() != 192; ++frame) ASSERT_TRUE(sendFrame(path));
    ASSERT_EQ(camera->sourceWidth(), 192);
    ASSERT_EQ(camera->sourceHeight(), 108);

    // The converted still, top row first, as the picture pass will draw it.
    auto converted = CameraSource::conversionRenderTexture();
    ASSERT_TRUE(converted);
    converted->saveAndBind();
    Picture still{192, 108, readPixels(0, 0, 192, 108)};
    converted->restore();
    const Picture sent = sentPicture(1920, 1080, webcams->lastFrameNumber(path));
    EXPECT_LT(meanDifference(still, sent, false), 6.0);
    EXPECT_EQ(counterOf(still), webcams->lastFrameNumber(path));

    clock.advance(0.2);
    finishWork();
    ASSERT_TRUE(view->readyForFrame());
    const std::uint32_t live = webcams->lastFrameNumber(path) + 1;
    ASSERT_TRUE(sendFrame(path));
    EXPECT_EQ(camera->sourceWidth(), 1920) << "live frames again";
    EXPECT_EQ(counterOf(shown()), live);
}

// Unplugged while it runs, the webcam is reported once and the last live picture stays on the
// screen, whether or not the scene wants passes between frames.
TEST_F(CameraSourceWebcamTest, UnpluggedWebcamIsReportedOnceAndTheLivePictureStays) {
    for (bool interFrames : {false, true}) {
        SCOPED_TRACE(interFrames ? "scene with passes between frames" : "scene without");
        const std::string path = plugIn({FakeWebcam::mjpeg()})[0];
        SourceHandler::theHandler()->setNeedInterFrames(interFrames);
        resizeView(96, 54);
        const std::uint32_t last = startRunning(path);
        const Picture live = shown();
        ASSERT_EQ(counterOf(live), last);

        // The capture thread posts the session's error.
        std::mutex mutex;
        std::condition_variable posted;
        int errors = 0;
        platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe(
            platform::CaptureSessionRuntimeErrorNotification, [&](const platform::Notification&) {
                std::lock_guard lock(mutex);
                ++errors;
                posted.notify_all();
            });
        const auto crumbs = [](const char* crumb) {
            const auto all = platform::CrashReporter::shared().breadcrumbs();
            return std::count(all.begin(), all.end(), crumb);
        };
        const auto errorCrumbs = crumbs("onVideoError"), restartCrumbs = crumbs("restartSession");
        webcams->unplug(path);
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(posted.wait_for(lock, std::chrono::seconds(5), [&] { return errors > 0; }));
        }
        EXPECT_FALSE(camera->captureSession()->isRunning());
        // Display-link ticks over a few seconds, as the view would get them.
        for (int tick = 0; tick < 30; ++tick) {
            clock.advance(0.1);
            camera->queueDisplay();
            finishWork();
        }
        {
            std::lock_guard lock(mutex);
            EXPECT_EQ(errors, 1);
        }
        EXPECT_EQ(crumbs("onVideoError"), errorCrumbs + 1);
        EXPECT_EQ(crumbs("restartSession"), restartCrumbs) << "nothing there to restart";
        const Picture after = shown();
        EXPECT_EQ(counterOf(after), last);
        EXPECT_LT(meanDifference(after, sentPicture(1280, 720, last), true), 6.0) << "the live picture stays";

        camera->stop();
        finishWork();
        camera->setView(nullptr);
        camera.reset();
    }
}

// With two webcams, a swap goes from the one facing the user to the other and back.
TEST_F(CameraSourceWebcamTest, SwapGoesBetweenTwoWebcams) {
    const auto paths = plugIn({FakeWebcam::yuyv(), FakeWebcam::mjpeg()});
    ASSERT_TRUE(camera->canSwapCameras());
    ASSERT_TRUE(camera->front());
    resizeView(96, 54);
    startRunning(paths[0]);
    for (const std::string& to : {paths[1], paths[0]}) {
        SCOPED_TRACE(to);
        const std::string& from = to == paths[1] ? paths[0] : paths[1];
        camera->swapCameras();
        finishWork();
        ASSERT_TRUE(sendFrame(to)) << "the other webcam streams"; // while the source settles
        EXPECT_FALSE(webcams->isStreaming(from));
        clock.advance(0.3);
        camera->queueDisplay();
        ASSERT_EQ(camera->state(), CameraCaptureState::running) << "settled";
        ASSERT_TRUE(sendFrame(to));
        EXPECT_EQ(counterOf(shown()), webcams->lastFrameNumber(to));
        EXPECT_EQ(camera->sourceWidth(), webcams->format(to).width);
    }
}
