/*
 * Runs capture sessions against a synthetic camera on a manually moved clock, so the tests choose
 * when frames, stills, sound, faults and interruptions occur. The fixture installs the camera as
 * the current backend, and sessions find their devices through it. A pump or a direct delivery
 * sends what is due through the session's outputs to a recording delegate on a serial queue.
 * Because that queue works apart from the test's own thread, a test moves the clock, pumps, drains
 * the queue and only then reads what arrived. The last test instead leaves the pumping to the
 * camera's own thread and waits in real time.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/capture/CaptureAudioDataOutput.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureConnection.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/CaptureDeviceInput.h"
#include "platform/media/capture/CaptureSampleBufferDelegate.h"
#include "platform/media/capture/CaptureSession.h"
#include "platform/media/capture/CaptureSessionNotifications.h"
#include "platform/media/capture/CaptureStillImageOutput.h"
#include "platform/media/capture/CaptureVideoDataOutput.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/SyntheticMicrophone.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "tests/support/DeviceOrientationScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <semaphore>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Keeps what it is handed for later inspection. Holding the shared pointers keeps the buffers
// alive after the callback returns, so a test can still read pixels and times once the queue has
// drained.
class RecordingDelegate : public CaptureSampleBufferDelegate {
public:
    void captureOutput(CaptureOutput&, std::shared_ptr<SampleBuffer> buffer,
                       const std::shared_ptr<CaptureConnection>& connection) override
    {
        // Callbacks run on the delivery queue while the test body may be reading, so both vectors
        // change under one lock and stay the same length.
        std::lock_guard lock(mutex);
        buffers.push_back(std::move(buffer));
        connections.push_back(connection);
    }
    // Answers a copy, so the caller can walk the list without the lock and later deliveries don't
    // change it. A test that expects more frames has to call it again.
    std::vector<std::shared_ptr<SampleBuffer>> received()
    {
        std::lock_guard lock(mutex);
        return buffers;
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<SampleBuffer>> buffers;
    // Entry i is the connection that brought buffers[i]. There is no locked accessor for it, so
    // read it only after the queue has drained.
    std::vector<std::shared_ptr<CaptureConnection>> connections;
};

// Counts the session notifications one session posts.
class NotificationLog {
public:
    // Passing the sender to each observation keeps other sessions' notifications out of the log.
    // The callback captures this, so the log has to stay where it was built for as long as it
    // observes.
    explicit NotificationLog(const void* sender)
    {
        for (const char* name :
             {CaptureSessionDidStartRunningNotification, CaptureSessionDidStopRunningNotification,
              CaptureSessionRuntimeErrorNotification, CaptureSessionWasInterruptedNotification,
              CaptureSessionInterruptionEndedNotification})
            tokens_.push_back(NotificationCenter::defaultCenter().observe(
                name,
                [this](const Notification& n) {
                    std::lock_guard lock(mutex_);
                    order_.push_back(n.name);
                },
                sender));
    }
    int count(const char* name)
    {
        std::lock_guard lock(mutex_);
        // The elements are std::string, so the names are compared by their text, not by pointer.
        return int(std::count(order_.begin(), order_.end(), name));
    }
    std::vector<std::string> order()
    {
        std::lock_guard lock(mutex_);
        return order_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> order_;
    // Declared last and therefore destroyed first, before the mutex and the list that the
    // callbacks use.
    std::vector<ObserverToken> tokens_;
};

// GoogleTest builds a new fixture for each test, so clock, queue, delegate and video output start
// afresh every time. The backend is the exception: it is global and is set and cleared by hand.
class CaptureSessionTest : public ::testing::Test {
protected:
    // Installs a camera with the default configuration. A test that needs another one calls
    // makeCamera again before it looks up devices or makes a session, since both go through the
    // current backend.
    void SetUp() override { makeCamera({}); }
    // The current backend outlives the fixture object, so without this the next test could still
    // see this test's camera.
    void TearDown() override { CaptureBackend::setCurrent(nullptr); }

    void makeCamera(SyntheticCamera::Configuration configuration)
    {
        // Overwrites any clock in the passed configuration, so that advancing the fixture's clock
        // moves whichever camera is installed.
        configuration.clock = clock;
        camera = SyntheticCamera::create(configuration);
        CaptureBackend::setCurrent(camera);
    }

    // A session with the given camera and a video data output delivering to `delegate` on `queue`.
    std::shared_ptr<CaptureSession> makeSession(CaptureDevicePosition position = CaptureDevicePosition::Back)
    {
        auto session = CaptureSession::create();
        CaptureError error;
        auto input = CaptureDeviceInput::create(CaptureDevice::defaultDevice(position), &error);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. On failure the helper carries on and still returns the session.
        EXPECT_TRUE(input) << error.message;
        session->addInput(input);
        // The output belongs to the fixture, so a test can change its pixel format or read its
        // dropped count after the session is made.
        videoOutput->setSampleBufferDelegate(delegate, queue);
        session->addOutput(videoOutput);
        return session;
    }

    // Moves the clock, pumps, and lets the receiver finish, so the next frame is not late.
    void advanceAndPump(double seconds)
    {
        clock->advance(seconds);
        camera->pump();
        queue->drain();
    }

    // Starts the session and moves the clock past the camera's warm-up.
    void startAndWarmUp(CaptureSession& session)
    {
        session.startRunning();
        // Advancing by exactly the startup delay is enough for the first frame, so one frame has
        // already been received when this returns. The frame totals in the tests below include it.
        advanceAndPump(camera->configuration().startupDelay);
    }

    // The back camera's own pose: its frames show the test picture as drawn.
    DeviceOrientationScope held{DeviceOrientation::LandscapeHomeRight};
    // Starts at 100 rather than 0, and frame times follow this clock, so even the first frame has
    // a time above zero. The test of rising times relies on that when it compares the first frame
    // with 0.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(100.0);
    std::shared_ptr<SyntheticCamera> camera;
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.capture.frames");
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<CaptureVideoDataOutput> videoOutput = std::make_shared<CaptureVideoDataOutput>();
};

} // namespace

TEST_F(CaptureSessionTest, ListsZeroOneOrTwoCamerasWithPositions)
{
    struct Case {
        int cameras;
        bool microphone;
        std::vector<CaptureDevicePosition> positions;
    } cases[] = {
        {0, true, {}},
        {1, false, {CaptureDevicePosition::Front}},
        {2, true, {CaptureDevicePosition::Front, CaptureDevicePosition::Back}},
    };
    for (auto& c : cases) {
        SyntheticCamera::Configuration configuration;
        configuration.cameraCount = c.cameras;
        configuration.hasMicrophone = c.microphone;
        makeCamera(configuration);
        std::vector<CaptureDevicePosition> positions;
        for (auto& device : CaptureDevice::devices(MediaType::Video))
            positions.push_back(device->position());
        // Compares order as well as content: with two cameras the front one has to be listed
        // first.
        EXPECT_EQ(positions, c.positions) << c.cameras;
        EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::Video) != nullptr, c.cameras > 0);
        // A single camera is the front one, so a lookup by the back position succeeds only when
        // there are two.
        EXPECT_EQ(CaptureDevice::defaultDevice(CaptureDevicePosition::Back) != nullptr, c.cameras == 2);
        // The microphone doesn't depend on the cameras: the first case has no camera and still
        // finds one, the second has a camera and no microphone.
        EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::Audio) != nullptr, c.microphone);
    }
}

TEST_F(CaptureSessionTest, StartsAfterTheWarmUpAndPostsStartAndStop)
{
    auto session = makeSession();
    NotificationLog log(session.get());
    session->startRunning();

    // Stops 0.01 s short of the delay, and the later step of 0.02 s lands 0.01 s past it. Together
    // they pin the start to the warm-up's end and not to the startRunning call.
    clock->advance(camera->configuration().startupDelay - 0.01);
    camera->pump();
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(log.count(CaptureSessionDidStartRunningNotification), 0);
    EXPECT_TRUE(delegate->received().empty()) << "no frame during the warm-up";

    clock->advance(0.02);
    camera->pump();
    queue->drain();
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(log.count(CaptureSessionDidStartRunningNotification), 1);
    ASSERT_EQ(delegate->received().size(), 1u);
    // The queue was drained above, so no callback is appending while the vector is read without
    // its lock.
    EXPECT_EQ(delegate->connections[0], videoOutput->connection(MediaType::Video));

    session->stopRunning();
    // Checked without a pump or a clock step: stopping takes effect, releases the stream and posts
    // its notification before stopRunning returns.
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(camera->activeStreamCount(), 0);
    EXPECT_EQ(log.order(), (std::vector<std::string>{CaptureSessionDidStartRunningNotification,
                                                     CaptureSessionDidStopRunningNotification}));
}

TEST_F(CaptureSessionTest, DeliversNumberedNV12FramesAtTheStreamRateWithTimes)
{
    auto session = makeSession();
    session->setSessionPreset(CapturePreset::Medium);
    startAndWarmUp(*session);
    advanceAndPump(0); // nothing new is due at the same instant
    advanceAndPump(1.0 / 30);
    advanceAndPump(1.0); // frames missed meanwhile are skipped, only the newest comes

    auto frames = delegate->received();
    // One frame from the warm-up, none for the zero step, one after 1/30 s and a single one after
    // the whole second.
    ASSERT_EQ(frames.size(), 3u);
    double previous = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto& pixels = frames[i]->imageBuffer();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->format(), PixelFormat::NV12VideoRange);
        EXPECT_EQ(pixels->width(), 480);
        EXPECT_EQ(pixels->height(), 360);
        EXPECT_EQ(pixels->ycbcrMatrix(), YCbCrMatrix::ITU_R_601);
        EXPECT_GT(pixels->bytesPerRow(0), 480u) << "rows are padded";
        // Row 359 is the last of 360. Rows are padded, so the offset has to use bytesPerRow; 359
        // times the width of 480 would land in an earlier row.
        const std::uint8_t* counterRow = pixels->baseAddress(0) + 359 * pixels->bytesPerRow(0);
        // The number counts frames delivered, not frame slots gone by: the third frame reads 2
        // although a full second was skipped before it.
        EXPECT_EQ(SyntheticTestPicture::decodeFrameCounter(counterRow, 480, 1), i);
        EXPECT_GT(frames[i]->presentationTime().seconds(), previous);
        previous = frames[i]->presentationTime().seconds();
    }
    // The frame that follows the long gap carries the current time, not that of one of the skipped
    // slots.
    EXPECT_NEAR(previous, clock->now(), 1e-6);
}

TEST_F(CaptureSessionTest, DropsAFrameThatArrivesWhileThePreviousIsStillBeingHandled)
{
    auto session = makeSession();
    startAndWarmUp(*session);
    ASSERT_EQ(delegate->received().size(), 1u);

    // Starts at zero, so the block queued next holds the serial queue, and everything behind it,
    // until the test signals.
    Semaphore gate(0);
    queue->async([&] { gate.wait(); }); // the receiver is busy
    camera->deliverFrame();              // waits behind the busy receiver
    camera->deliverFrame();              // late: dropped, not queued
    camera->deliverFrame();
    // Has to come before the drain, which would otherwise wait forever on the blocked receiver.
    gate.signal();
    queue->drain();
    // The warm-up frame plus the one that was waiting make 2. The other two deliveries found a
    // frame still pending and were dropped.
    EXPECT_EQ(delegate->received().size(), 2u);
    EXPECT_EQ(videoOutput->droppedCount(), 2u);

    camera->deliverFrame(); // the receiver is free again
    queue->drain();
    EXPECT_EQ(delegate->received().size(), 3u);

    videoOutput->setAlwaysDiscardsLateVideoFrames(false);
    queue->async([&] { gate.wait(); });
    camera->deliverFrame();
    camera->deliverFrame();
    gate.signal();
    queue->drain();
    // Three frames so far plus both of those delivered while the receiver was blocked.
    EXPECT_EQ(delegate->received().size(), 5u) << "without discarding every frame queues";
}

TEST_F(CaptureSessionTest, ConfigurationTransactionRestartsTheCameraOnlyAtCommitAndOnlyForChanges)
{
    auto session = makeSession();
    session->setSessionPreset(CapturePreset::High);
    startAndWarmUp(*session);

    session->beginConfiguration();
    session->setSessionPreset(CapturePreset::Medium);
    videoOutput->setPixelFormat(PixelFormat::BGRA);
    // Still inside the transaction, so this frame comes from the old stream at the High preset's
    // width of 1280.
    advanceAndPump(0.1);
    session->commitConfiguration();
    advanceAndPump(0.1); // the new stream warms up
    advanceAndPump(camera->configuration().startupDelay);

    auto frames = delegate->received();
    // The warm-up frame, the one inside the transaction and the first of the restarted stream. The
    // pump 0.1 s after the commit adds nothing, because the new stream is still warming up.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1]->imageBuffer()->width(), 1280) << "unchanged until the commit";
    EXPECT_EQ(frames[2]->imageBuffer()->width(), 480);
    EXPECT_EQ(frames[2]->imageBuffer()->format(), PixelFormat::BGRA);
    EXPECT_TRUE(session->isRunning());

    session->setSessionPreset(CapturePreset::Medium); // no change: the stream keeps running
    advanceAndPump(1.0 / 30);
    // A restart would have begun another warm-up, and 1/30 s would be too short for a fourth
    // frame.
    EXPECT_EQ(delegate->received().size(), 4u);
}

TEST_F(CaptureSessionTest, PresetSupportFollowsTheListedSizes)
{
    SyntheticCamera::Configuration configuration;
    configuration.frameSizes = {{640, 480}, {1280, 720}};
    makeCamera(configuration);
    auto device = CaptureDevice::defaultDevice(CaptureDevicePosition::Back);
    struct Case {
        CapturePreset preset;
        bool supported;
        // The size the session is expected to use once the preset is set, even if the preset is
        // unsupported. With only two sizes listed, Medium, which is 480x360 on the default camera,
        // gives 640x480, and HD1920x1080 gives 1280x720.
        PixelSize streams;
    } cases[] = {
        {CapturePreset::Medium, false, {640, 480}},
        {CapturePreset::VGA640x480, true, {640, 480}},
        {CapturePreset::High, true, {1280, 720}},
        {CapturePreset::HD1920x1080, false, {1280, 720}},
    };
    auto session = makeSession();
    for (auto& c : cases) {
        EXPECT_EQ(device->supportsSessionPreset(c.preset), c.supported);
        EXPECT_EQ(session->canSetSessionPreset(c.preset), c.supported);
        // Set without looking at canSetSessionPreset, since the unsupported cases are there to
        // show which size is used instead. The session is never started: videoFrameSize answers
        // without a running stream.
        session->setSessionPreset(c.preset);
        EXPECT_EQ(session->videoFrameSize(), c.streams);
    }
}

TEST_F(CaptureSessionTest, StillArrivesFullSizeOnTheCompletionQueueAfterItsDelay)
{
    auto session = makeSession();
    auto stillOutput = std::make_shared<CaptureStillImageOutput>();
    ASSERT_TRUE(session->addOutput(stillOutput));
    EXPECT_FALSE(session->canAddOutput(std::make_shared<CaptureStillImageOutput>())) << "one still output";
    stillOutput->setOutputPixelFormat(PixelFormat::NV12FullRange);
    startAndWarmUp(*session);

    // The completion runs on another thread and writes these locals by reference. They have to
    // outlive it, and the test reads them only after draining the completion queue.
    std::mutex mutex;
    std::shared_ptr<SampleBuffer> still;
    int completions = 0;
    std::thread::id completionThread;
    stillOutput->captureStillImageAsynchronously(stillOutput->connection(MediaType::Video),
                                                 [&](std::shared_ptr<SampleBuffer> buffer, const CaptureError* error) {
                                                     std::lock_guard lock(mutex);
                                                     ++completions;
                                                     still = buffer;
                                                     completionThread = std::this_thread::get_id();
                                                     EXPECT_EQ(error, nullptr);
                                                 });
    // True as soon as the request is made, before the clock has moved.
    EXPECT_TRUE(stillOutput->isCapturingStillImage());
    // Brackets the still delay as the warm-up test does: 0.01 s short of it nothing has completed,
    // and 0.01 s past it the completion has run once.
    clock->advance(camera->configuration().stillDelay - 0.01);
    camera->pump();
    CaptureStillImageOutput::completionQueue()->drain();
    EXPECT_EQ(completions, 0);

    clock->advance(0.02);
    camera->pump();
    CaptureStillImageOutput::completionQueue()->drain();
    ASSERT_EQ(completions, 1);
    ASSERT_TRUE(still && still->imageBuffer());
    // The completion must not run on the thread that pumps the camera, which here is the test's
    // own.
    EXPECT_NE(completionThread, std::this_thread::get_id());
    EXPECT_EQ(still->imageBuffer()->width(), 3264);
    EXPECT_EQ(still->imageBuffer()->height(), 2448);
    EXPECT_EQ(still->imageBuffer()->format(), PixelFormat::NV12FullRange);
    EXPECT_EQ(still->propagatingAttachments().count("Model"), 1u);
    EXPECT_FALSE(stillOutput->isCapturingStillImage());
}

TEST_F(CaptureSessionTest, StillFailuresCompleteWithAnError)
{
    auto session = makeSession();
    auto stillOutput = std::make_shared<CaptureStillImageOutput>();
    session->addOutput(stillOutput);

    // Code 0 stands for a completion that was given no error, so a still that wrongly succeeds
    // shows up in the code as well as in the buffer flag.
    struct Outcome {
        bool buffer = false;
        int code = 0;
    };
    std::mutex mutex;
    std::vector<Outcome> outcomes;
    // All four requests share this recorder and are told apart only by position, so each has to
    // complete before the next one's outcome is due.
    auto record = [&](std::shared_ptr<SampleBuffer> buffer, const CaptureError* error) {
        std::lock_guard lock(mutex);
        outcomes.push_back({buffer != nullptr, error ? error->code : 0});
    };
    // Moves time by the full still delay and drains, so that a request waiting on the camera has
    // completed when this returns.
    auto finish = [&] {
        clock->advance(camera->configuration().stillDelay);
        camera->pump();
        CaptureStillImageOutput::completionQueue()->drain();
    };

    stillOutput->captureStillImageAsynchronously(stillOutput->connection(MediaType::Video), record); // not running
    finish();
    startAndWarmUp(*session);
    stillOutput->captureStillImageAsynchronously(nullptr, record); // no connection
    // The fault is set before the request and cleared only after finish, so it covers the whole
    // life of that still.
    camera->setFault(SyntheticCamera::Fault::NoStill, true);
    stillOutput->captureStillImageAsynchronously(stillOutput->connection(MediaType::Video), record);
    finish();
    camera->setFault(SyntheticCamera::Fault::NoStill, false);
    stillOutput->captureStillImageAsynchronously(stillOutput->connection(MediaType::Video), record);
    // The clock doesn't move after the last request, so its completion can come only from the stop
    // and not from the still delay running out.
    session->stopRunning(); // a pending still ends with the session
    CaptureStillImageOutput::completionQueue()->drain();

    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_EQ(outcomes[0].code, CaptureError::SessionNotRunning);
    // A missing connection is reported with the same code as a session that isn't running,
    // although this session is running by then.
    EXPECT_EQ(outcomes[1].code, CaptureError::SessionNotRunning);
    EXPECT_EQ(outcomes[2].code, CaptureError::StillCaptureFailed);
    EXPECT_EQ(outcomes[3].code, CaptureError::StillCaptureFailed);
    for (auto& outcome : outcomes)
        EXPECT_FALSE(outcome.buffer);
}

TEST_F(CaptureSessionTest, InputFaultsAnswerTheirErrorCodes)
{
    struct Case {
        SyntheticCamera::Fault fault;
        int code;
    } cases[] = {
        {SyntheticCamera::Fault::AccessRefused, CaptureError::NotAuthorized},
        {SyntheticCamera::Fault::InputError, CaptureError::DeviceNotAvailable},
    };
    for (auto& c : cases) {
        camera->setFault(c.fault, true);
        CaptureError error;
        EXPECT_EQ(CaptureDeviceInput::create(CaptureDevice::defaultDevice(MediaType::Video), &error), nullptr);
        EXPECT_EQ(error.code, c.code);
        EXPECT_FALSE(error.message.empty());
        // Clearing the fault lets the next case start clean, and the creation that follows shows
        // that a refusal doesn't stick to the device.
        camera->setFault(c.fault, false);
        EXPECT_NE(CaptureDeviceInput::create(CaptureDevice::defaultDevice(MediaType::Video), &error), nullptr);
    }
    CaptureError error;
    // A null device is answered with an error, so the result of defaultDevice can be passed on
    // unchecked when there is no camera.
    EXPECT_EQ(CaptureDeviceInput::create(nullptr, &error), nullptr);
    EXPECT_EQ(error.code, CaptureError::DeviceNotAvailable);
}

TEST_F(CaptureSessionTest, RuntimeErrorStopsTheSessionAndARestartRecovers)
{
    auto session = makeSession();
    NotificationLog log(session.get());
    startAndWarmUp(*session);
    // Takes effect within the call: the checks that follow need no pump. The error notification
    // comes before the stop, so an observer of the stop can already read lastRuntimeError.
    camera->injectRuntimeError();
    EXPECT_FALSE(session->isRunning());
    ASSERT_TRUE(session->lastRuntimeError());
    EXPECT_EQ(session->lastRuntimeError()->code, CaptureError::MediaServicesFailed);
    EXPECT_EQ(log.order(), (std::vector<std::string>{CaptureSessionDidStartRunningNotification,
                                                     CaptureSessionRuntimeErrorNotification,
                                                     CaptureSessionDidStopRunningNotification}));
    const auto framesBefore = delegate->received().size();
    camera->deliverFrame();
    queue->drain();
    EXPECT_EQ(delegate->received().size(), framesBefore) << "a failed stream delivers nothing";

    // The session already reports that it isn't running, yet it is stopped explicitly before the
    // restart. Afterwards one stream is active, not the failed one beside a new one.
    session->stopRunning();
    startAndWarmUp(*session);
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(camera->activeStreamCount(), 1) << "the failed stream was let go";
    // The extra frame is the new stream's first, delivered at the end of its own warm-up.
    EXPECT_EQ(delegate->received().size(), framesBefore + 1);
}

TEST_F(CaptureSessionTest, InterruptionPausesFramesBetweenItsNotifications)
{
    auto session = makeSession();
    NotificationLog log(session.get());
    startAndWarmUp(*session);
    camera->beginInterruption();
    EXPECT_TRUE(session->isInterrupted());
    clock->advance(0.5);
    camera->pump();
    // Neither the pump above nor a direct delivery gets a frame through while the interruption
    // lasts.
    EXPECT_EQ(camera->deliverFrame(), 0);
    camera->endInterruption();
    advanceAndPump(0.5);
    EXPECT_FALSE(session->isInterrupted());
    // The warm-up frame and one after the interruption. Frames that fell due in the meantime are
    // not made up.
    EXPECT_EQ(delegate->received().size(), 2u);
    EXPECT_EQ(log.count(CaptureSessionWasInterruptedNotification), 1);
    EXPECT_EQ(log.count(CaptureSessionInterruptionEndedNotification), 1);
}

TEST_F(CaptureSessionTest, MicrophoneDeliversSineBlocksWithSampleTimes)
{
    auto session = makeSession();
    CaptureError error;
    auto microphone = CaptureDeviceInput::create(CaptureDevice::defaultDevice(MediaType::Audio), &error);
    ASSERT_TRUE(microphone);
    ASSERT_TRUE(session->canAddInput(microphone));
    session->addInput(microphone);
    // The session already has a microphone input, so a second one for the same device is refused.
    EXPECT_FALSE(session->canAddInput(CaptureDeviceInput::create(CaptureDevice::defaultDevice(MediaType::Audio), &error)));
    auto audioOutput = std::make_shared<CaptureAudioDataOutput>();
    auto sound = std::make_shared<RecordingDelegate>();
    // Sound gets its own queue and delegate, so the counts below hold only audio blocks and
    // draining it doesn't depend on the video receiver.
    auto audioQueue = std::make_shared<SerialQueue>("test.capture.audio");
    audioOutput->setSampleBufferDelegate(sound, audioQueue);
    session->addOutput(audioOutput);
    EXPECT_NE(audioOutput->connection(MediaType::Audio), nullptr);
    EXPECT_EQ(audioOutput->connection(MediaType::Video), nullptr);

    startAndWarmUp(*session);
    // Four blocks of 1024 use 4096 of the samples; the remaining 314 don't fill a block and are
    // not delivered.
    clock->advance(0.1); // 4410 samples: four whole blocks
    camera->pump();
    audioQueue->drain();

    auto blocks = sound->received();
    ASSERT_EQ(blocks.size(), 4u);
    // The start time is taken from the first block and the others are checked against it: block 2
    // has to begin 2048 samples later, with no gap or overlap.
    const std::int64_t first = blocks[0]->presentationTime().value;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i]->mediaType(), MediaType::Audio);
        EXPECT_EQ(blocks[i]->sampleRate(), 44100);
        EXPECT_EQ(blocks[i]->channelCount(), 1);
        ASSERT_EQ(blocks[i]->frameCount(), 1024);
        EXPECT_EQ(blocks[i]->presentationTime(), MediaTime::make(first + 1024 * std::int64_t(i), 44100));
        // Looks at the first sample, one inside and the last. The tone runs on across blocks, so
        // sample 25 of block 1 is sample 1049 of the tone, not a fresh start.
        for (int n : {0, 25, 1023})
            EXPECT_EQ(blocks[i]->samples()[n], SyntheticMicrophone::toneSample(440.0, 1024 * std::int64_t(i) + n));
    }
    EXPECT_EQ(SyntheticMicrophone::toneSample(440.0, 0), 0);
    // Checks toneSample against the formula, since the loop above only compares the microphone
    // with that same helper. Sample 25 is 440 * 25 / 44100, about 0.249 of a cycle, so it lies
    // close to the peak of 8191. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(SyntheticMicrophone::toneSample(440.0, 25), 8191 * std::sin(2 * std::numbers::pi * 440 * 25 / 44100.0), 1);
}

TEST_F(CaptureSessionTest, DeviceSettingsNeedTheConfigurationLockAndTheFeature)
{
    auto back = CaptureDevice::defaultDevice(CaptureDevicePosition::Back);
    auto front = CaptureDevice::defaultDevice(CaptureDevicePosition::Front);
    EXPECT_FALSE(back->setTorchMode(CaptureDevice::TorchMode::On)) << "not locked";

    ASSERT_TRUE(back->lockForConfiguration());
    EXPECT_TRUE(back->setTorchMode(CaptureDevice::TorchMode::On));
    EXPECT_TRUE(back->setFlashMode(CaptureDevice::FlashMode::Auto));
    EXPECT_TRUE(back->setFocusPointOfInterest({0.25f, 0.75f}));
    EXPECT_TRUE(back->setFocusMode(CaptureDevice::FocusMode::AutoFocus));
    EXPECT_TRUE(back->setExposurePointOfInterest({0.25f, 0.75f}));
    EXPECT_TRUE(back->setExposureMode(CaptureDevice::ExposureMode::ContinuousAutoExposure));
    // Points are fractions of the picture, so 1.5 is out of range. The refused call leaves the
    // earlier point in place, as the read of {0.25, 0.75} below shows.
    EXPECT_FALSE(back->setFocusPointOfInterest({1.5f, 0.5f})) << "outside the sensor";
    back->unlockForConfiguration();
    EXPECT_EQ(back->torchMode(), CaptureDevice::TorchMode::On);
    EXPECT_EQ(back->flashMode(), CaptureDevice::FlashMode::Auto);
    EXPECT_EQ(back->focusPointOfInterest(), (Point{0.25f, 0.75f}));
    EXPECT_EQ(back->focusMode(), CaptureDevice::FocusMode::AutoFocus);

    // The lock is held here, so the refusals that follow come from the front camera lacking the
    // features and not from a missing lock.
    ASSERT_TRUE(front->lockForConfiguration());
    EXPECT_FALSE(front->hasFlash());
    EXPECT_FALSE(front->setFlashMode(CaptureDevice::FlashMode::On));
    EXPECT_FALSE(front->setTorchMode(CaptureDevice::TorchMode::On));
    EXPECT_FALSE(front->setFocusPointOfInterest({0.5f, 0.5f}));
    front->unlockForConfiguration();

    camera->setFault(SyntheticCamera::Fault::ConfigurationLockRefused, true);
    CaptureError error;
    EXPECT_FALSE(back->lockForConfiguration(&error));
    EXPECT_EQ(error.code, CaptureError::DeviceLocked);
    // The earlier lock was given back and the new one refused, so the setter is turned down just
    // as it was before any lock was taken.
    EXPECT_FALSE(back->setTorchMode(CaptureDevice::TorchMode::Off));
}

TEST_F(CaptureSessionTest, OwnThreadPumpsFramesWhenTheClockMoves)
{
    SyntheticCamera::Configuration configuration;
    configuration.pumpsOnOwnThread = true;
    makeCamera(configuration);

    // Signals an arrival instead of storing it, because here the test has to wait for a frame that
    // another thread produces.
    struct SignallingDelegate : CaptureSampleBufferDelegate {
        std::binary_semaphore arrived{0};
        void captureOutput(CaptureOutput&, std::shared_ptr<SampleBuffer>, const std::shared_ptr<CaptureConnection>&) override
        {
            arrived.release();
        }
    };
    auto signalling = std::make_shared<SignallingDelegate>();
    auto session = CaptureSession::create();
    CaptureError error;
    session->addInput(CaptureDeviceInput::create(CaptureDevice::defaultDevice(MediaType::Video), &error));
    videoOutput->setSampleBufferDelegate(signalling, queue);
    session->addOutput(videoOutput);
    session->startRunning();
    // No pump call follows: moving the clock has to be enough for the camera's own thread to
    // deliver the first frame.
    clock->advance(configuration.startupDelay);
    // Bounded so a broken pump fails the test instead of hanging it.
    EXPECT_TRUE(signalling->arrived.try_acquire_for(std::chrono::seconds(10)));
    session->stopRunning();
    // Lets a callback that was already queued finish before the test's locals go away.
    queue->drain();
}
