// The V4L2 backend streaming simulated webcams: every listed mode, stills and an unplugged camera.
#include "platform/media/capture/V4L2Stream.h"

#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/V4L2Camera.h"
#include "platform/media/capture/V4L2CaptureDevice.h"
#include "tests/support/FakeWebcams.h"

#include <gtest/gtest.h>

#include <linux/videodev2.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <optional>
#include <mutex>

using namespace platform;

namespace {

// Collects what a stream produces, on its capture thread.
class CollectingSink final : public CaptureStreamSink {
public:
    // Called from the capture thread while the test thread may be reading, so each callback that
    // stores something takes the mutex.
    void streamDidStart() override
    {
        std::lock_guard lock(mutex_);
        ++starts;
    }
    void streamDidDeliver(std::shared_ptr<SampleBuffer> buffer) override
    {
        std::lock_guard lock(mutex_);
        // No notification here, as waitForFailure is the sole waiter and has no interest in
        // frames.
        frames.push_back(std::move(buffer));
    }
    void streamDidFail(const CaptureError& error) override
    {
        std::lock_guard lock(mutex_);
        failures.push_back(error);
        changed_.notify_all();
    }
    void streamWasInterrupted() override {}
    void streamInterruptionEnded() override {}

    bool waitForFailure()
    {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping and after each wake-up, so a failure that
        // arrived earlier counts at once and a spurious wake-up does not. After five seconds
        // without one the result is false.
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return !failures.empty(); });
    }
    std::shared_ptr<SampleBuffer> lastFrame()
    {
        std::lock_guard lock(mutex_);
        // Returns a shared pointer, so the frame stays alive after the lock is released even if
        // more frames arrive.
        return frames.empty() ? nullptr : frames.back();
    }
    std::size_t frameCount()
    {
        std::lock_guard lock(mutex_);
        return frames.size();
    }

    // The tests read these three members directly only after stop(); while a stream runs they go
    // through the locking methods.
    int starts = 0;
    std::vector<std::shared_ptr<SampleBuffer>> frames;
    std::vector<CaptureError> failures;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

struct PictureError {
    double luma = 0, chroma = 0; // mean absolute difference per sample
};

// How far an NV12 frame is from the synthetic test picture of that frame number, drawn directly in
// the frame's range: a frame mirrored, turned, shifted or of another number is far off.
PictureError errorFromTestPicture(const PixelBuffer& frame, std::uint32_t number)
{
    // Using the frame's own format makes the reference picture video range or full range to match,
    // so the range adds no difference.
    auto expected = PixelBuffer::create(frame.format(), frame.width(), frame.height());
    // Set before drawing, since the matrix decides the sample values. It is the matrix the
    // streamed frames are expected to carry.
    expected->setYCbCrMatrix(YCbCrMatrix::ITU_R_601);
    SyntheticTestPicture::draw(*expected, number);
    PictureError error;
    for (int plane = 0; plane < 2; ++plane) {
        // Bytes of picture in one row of the plane. Padding after them is neither compared nor
        // counted in the mean.
        const int samples = frame.planeWidth(plane) * frame.bytesPerPixel(plane);
        double sum = 0;
        for (int y = 0; y < frame.planeHeight(plane); ++y) {
            const std::uint8_t* got = frame.baseAddress(plane) + std::size_t(y) * frame.bytesPerRow(plane);
            const std::uint8_t* want = expected->baseAddress(plane) + std::size_t(y) * expected->bytesPerRow(plane);
            for (int x = 0; x < samples; ++x)
                sum += std::abs(int(got[x]) - int(want[x]));
        }
        (plane == 0 ? error.luma : error.chroma) = sum / (double(samples) * frame.planeHeight(plane));
    }
    return error;
}

std::optional<std::uint32_t> counterOf(const PixelBuffer& frame)
{
    // Aims at the middle of the counter strip at the bottom, away from its edge: a strip of 16
    // rows in a frame of 480 is read at row 472. The strip needs at least two rows, or the row
    // would fall below the frame.
    const int row = frame.height() - SyntheticTestPicture::counterHeight(frame.height()) / 2;
    return SyntheticTestPicture::decodeFrameCounter(frame.baseAddress(0) + std::size_t(row) * frame.bytesPerRow(0),
                                                    frame.width(), 1);
}

// Gives each test its own simulated webcams and sink. plugIn adds a webcam and probes its node,
// and open then starts from that device and the sink held at that moment, so a test that wants a
// fresh sink replaces it before calling open.
class V4L2StreamTest : public ::testing::Test {
protected:
    std::shared_ptr<V4L2CaptureDevice> plugIn(const FakeWebcam& webcam, std::string* path = nullptr)
    {
        const std::string node = webcams->plugIn(webcam);
        if (path)
            *path = node;
        auto device = V4L2CaptureDevice::probe(node, webcams);
        // A failed check in a helper does not stop the test, so callers assert the returned
        // pointer before using it.
        EXPECT_TRUE(device) << node;
        return device;
    }

    std::unique_ptr<CaptureDeviceStream> open(const std::shared_ptr<V4L2CaptureDevice>& device, PixelSize size,
                                              PixelFormat format = PixelFormat::NV12VideoRange)
    {
        CaptureStreamRequest request;
        request.frameSize = size;
        request.pixelFormat = format;
        CaptureError error;
        auto stream = device->openStream(request, sink, &error);
        EXPECT_TRUE(stream) << error.message;
        return stream;
    }

    // googletest builds the fixture while its test is already the current one, so the name is
    // available to the initializer. Together with the process id it separates parallel runs.
    std::shared_ptr<FakeWebcams> webcams = std::make_shared<FakeWebcams>(
        std::filesystem::temp_directory_path() /
        ("vantor-webcams-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::shared_ptr<CollectingSink> sink = std::make_shared<CollectingSink>();
};

} // namespace

// Each size a webcam lists streams, in the format that reaches the rate with the least work, as the
// very picture the camera sent: same colours, same way up, same frame, and moving on frame by frame.
TEST_F(V4L2StreamTest, EveryListedModeDeliversThePictureTheCameraSent)
{
    struct Mode {
        PixelSize size;
        std::uint32_t fourcc;
        int framesPerSecond;
    };
    struct Case {
        const char* name;
        FakeWebcam webcam;
        // The order counts: sizes[i] is compared with modes[i].
        std::vector<Mode> modes; // as listed
        // Larger for MJPEG, whose compression changes the samples; the uncompressed formats should
        // come through almost exactly.
        double tolerance;        // mean difference per sample
    };
    const std::uint32_t yuyv = V4L2_PIX_FMT_YUYV, mjpeg = V4L2_PIX_FMT_MJPEG, nv12 = V4L2_PIX_FMT_NV12;
    const Case cases[] = {
        {"YUYV webcam",
         FakeWebcam::yuyv(),
         {{{640, 480}, yuyv, 30},
          {{160, 120}, yuyv, 30},
          {{176, 144}, yuyv, 30},
          {{320, 240}, yuyv, 30},
          {{640, 360}, yuyv, 30},
          {{1280, 720}, yuyv, 10}},
         0.5},
        // Its YUYV is slower than its MJPEG at 640 x 480, as fast at 320 x 240; H.264 is of no use here.
        {"MJPEG webcam",
         FakeWebcam::mjpeg(),
         {{{640, 480}, mjpeg, 30}, {{320, 240}, yuyv, 30}, {{1920, 1080}, mjpeg, 30}, {{1280, 720}, mjpeg, 30}},
         3.0},
        // Any size on its grid of 16 up to 1280 x 720: of the preset sizes, 480 x 360 falls between
        // the steps and 1920 x 1080 beyond them.
        {"NV12 capture chip", FakeWebcam::nv12Steps(), {{{640, 480}, nv12, 30}, {{1280, 720}, nv12, 30}}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        auto device = plugIn(c.webcam, &path);
        ASSERT_TRUE(device);
        const auto sizes = device->frameSizes();
        // Equal lengths are asserted because the loop uses one index for both lists.
        ASSERT_EQ(sizes.size(), c.modes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const Mode& mode = c.modes[i];
            SCOPED_TRACE(testing::Message() << mode.size.width << "x" << mode.size.height);
            EXPECT_EQ(sizes[i], mode.size);
            // A new sink for each mode lets the counts of starts and frames begin at zero. It has
            // to be in place before open(), which passes it to the stream.
            sink = std::make_shared<CollectingSink>();
            auto stream = open(device, mode.size);
            ASSERT_TRUE(stream);
            stream->start();
            // Two frames are needed to see the counter advance by one.
            for (int frame = 0; frame < 2; ++frame)
                ASSERT_TRUE(webcams->sendFrame(path));
            // Asked while the stream still runs, as stop() closes the node.
            const auto streamed = webcams->format(path);
            stream->stop();

            EXPECT_EQ(streamed.fourcc, mode.fourcc);
            EXPECT_EQ(streamed.framesPerSecond, mode.framesPerSecond);
            EXPECT_EQ(sink->starts, 1);
            EXPECT_TRUE(sink->failures.empty());
            ASSERT_EQ(sink->frameCount(), 2u);
            auto first = sink->frames[0]->imageBuffer(), last = sink->frames[1]->imageBuffer();
            ASSERT_TRUE(first && last);
            ASSERT_EQ(last->width(), mode.size.width);
            ASSERT_EQ(last->height(), mode.size.height);
            EXPECT_EQ(last->ycbcrMatrix(), YCbCrMatrix::ITU_R_601);

            const std::uint32_t number = webcams->lastFrameNumber(path);
            EXPECT_EQ(counterOf(*first), number - 1);
            EXPECT_EQ(counterOf(*last), number);
            // The counter has already matched; this compares the whole picture, so shifted rows or
            // exchanged chroma would show up as well.
            const PictureError error = errorFromTestPicture(*last, number);
            EXPECT_LE(error.luma, c.tolerance);
            EXPECT_LE(error.chroma, c.tolerance);
            // The stream object still exists here, so the resources have to be released by stop()
            // and not by its destructor.
            EXPECT_EQ(webcams->openDescriptors(), 0) << "the stream closes the node";
            EXPECT_EQ(webcams->liveMappings(), 0) << "and gives its buffers back";
        }
        CaptureStreamRequest unlisted;
        // No webcam in the table lists this size. The request has to fail with an error rather
        // than fall back to a nearby size.
        unlisted.frameSize = {800, 600};
        CaptureError error;
        EXPECT_FALSE(device->openStream(unlisted, sink, &error)) << "a size the camera does not list";
        EXPECT_EQ(error.code, CaptureError::FormatUnsupported);
    }
}

namespace {

// A still's completion, as the capture thread hands it over.
struct StillResult {
    // Declared before the future, which is initialized from it; members are initialized in order
    // of declaration.
    std::promise<std::pair<std::shared_ptr<SampleBuffer>, std::optional<CaptureError>>> promise;
    std::future<std::pair<std::shared_ptr<SampleBuffer>, std::optional<CaptureError>>> future = promise.get_future();

    StillCompletion completion()
    {
        // The callback keeps a pointer to this object, so the object has to stay in place until
        // the still is answered. A second answer would make set_value throw. The error is copied,
        // so the result does not depend on how long the caller keeps it.
        return [this](std::shared_ptr<SampleBuffer> buffer, const CaptureError* error) {
            promise.set_value({std::move(buffer), error ? std::optional(*error) : std::nullopt});
        };
    }
    // Polls without waiting. It may not be asked again after future.get(), which leaves the future
    // without a state.
    bool ready() const { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
};

} // namespace

// A still is one frame at the largest size, after which the live size streams on.
TEST_F(V4L2StreamTest, StillIsAFrameAtTheLargestSizeBetweenLiveFrames)
{
    std::string path;
    auto device = plugIn(FakeWebcam::yuyv(), &path);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->stillImageSize(), (PixelSize{1280, 720}));
    auto stream = open(device, {640, 480});
    stream->start();
    ASSERT_TRUE(webcams->sendFrame(path));

    StillResult still;
    stream->captureStill(PixelFormat::NV12FullRange, still.completion());
    // Stops sending as soon as the still is ready, so the last frame number belongs to the still.
    // Four frames are the limit, leaving room for live frames before the switch of size.
    for (int frame = 0; frame < 4 && !still.ready(); ++frame)
        ASSERT_TRUE(webcams->sendFrame(path));
    ASSERT_TRUE(still.ready());
    auto [buffer, error] = still.future.get();
    ASSERT_FALSE(error) << error->message;
    ASSERT_TRUE(buffer && buffer->imageBuffer());
    const PixelBuffer& picture = *buffer->imageBuffer();
    EXPECT_EQ(picture.format(), PixelFormat::NV12FullRange);
    ASSERT_EQ(picture.width(), 1280);
    ASSERT_EQ(picture.height(), 720);
    const std::uint32_t stillNumber = webcams->lastFrameNumber(path);
    EXPECT_EQ(counterOf(picture), stillNumber);
    const PictureError difference = errorFromTestPicture(picture, stillNumber);
    // Wider than the 0.5 for live YUYV: stretching luma from 219 steps to 255 enlarges rounding
    // differences.
    EXPECT_LE(difference.luma, 1.0);
    EXPECT_LE(difference.chroma, 1.0);

    // Counted after the still, so the next check shows that exactly one more frame reached the
    // sink and the still's own frame is not taken for a live one.
    const std::size_t liveFrames = sink->frameCount();
    ASSERT_TRUE(webcams->sendFrame(path));
    stream->stop();
    ASSERT_EQ(sink->frameCount(), liveFrames + 1);
    EXPECT_EQ(sink->lastFrame()->imageBuffer()->width(), 640);
    std::vector<PixelSize> sizes;
    for (auto& set : webcams->formatsSet(path))
        sizes.push_back({set.width, set.height});
    // The sizes set on the node, in order: live, still, live again. An extra or missing switch
    // would change the list.
    EXPECT_EQ(sizes, (std::vector<PixelSize>{{640, 480}, {1280, 720}, {640, 480}}));
    EXPECT_TRUE(sink->failures.empty());
}

// Unplugged mid-stream, also between a still's switch of size and its frame: one failure that says
// so, the node given back, and no still left waiting.
TEST_F(V4L2StreamTest, UnpluggedCameraFailsOnceAndGivesItsNodeBack)
{
    for (bool duringStill : {false, true}) {
        SCOPED_TRACE(duringStill ? "during a still" : "while streaming");
        // Each round needs its own sink, or the failure of the first round would satisfy
        // waitForFailure in the second.
        sink = std::make_shared<CollectingSink>();
        std::string path;
        auto device = plugIn(FakeWebcam::mjpeg(), &path);
        ASSERT_TRUE(device);
        auto stream = open(device, {640, 480});
        stream->start();
        ASSERT_TRUE(webcams->sendFrame(path));
        // One open node and some mappings while streaming give the zeros checked at the end their
        // meaning.
        EXPECT_EQ(webcams->openDescriptors(), 1);
        EXPECT_GT(webcams->liveMappings(), 0);
        StillResult pending;
        if (duringStill) {
            stream->captureStill(PixelFormat::NV12FullRange, pending.completion());
            ASSERT_TRUE(webcams->sendFrame(path)); // the last live frame; the node then goes to 1920 x 1080
            // Confirms that the switch has happened, so the unplugging falls between it and the
            // still's frame.
            ASSERT_EQ(webcams->format(path).width, 1920);
        }

        webcams->unplug(path);
        ASSERT_TRUE(sink->waitForFailure());
        if (duringStill) {
            // ready() does not wait, so the pending still has to be answered by the time the
            // sink's failure is seen.
            ASSERT_TRUE(pending.ready());
            EXPECT_FALSE(pending.future.get().first);
        }
        StillResult late;
        stream->captureStill(PixelFormat::NV12FullRange, late.completion());
        ASSERT_TRUE(late.ready()) << "a still asked of a failed stream is answered at once";
        auto [buffer, error] = late.future.get();
        EXPECT_FALSE(buffer);
        EXPECT_TRUE(error);
        // Stopping after a failure has to be allowed and must not report a second one, which the
        // count below checks.
        stream->stop();

        ASSERT_EQ(sink->failures.size(), 1u);
        EXPECT_EQ(sink->failures[0].code, CaptureError::DeviceWasDisconnected);
        EXPECT_NE(sink->failures[0].message.find("unplugged"), std::string::npos) << sink->failures[0].message;
        EXPECT_EQ(webcams->openDescriptors(), 0);
        EXPECT_EQ(webcams->liveMappings(), 0);
        // The stream reported a disconnection; asking the device afterwards gives a different
        // code, that it is not available.
        auto access = device->checkAccess();
        ASSERT_TRUE(access);
        EXPECT_EQ(access->code, CaptureError::DeviceNotAvailable);
    }
}
