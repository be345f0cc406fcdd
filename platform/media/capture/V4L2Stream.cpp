/*
 * Runs a V4L2 node's capture loop on its own thread and hands converted frames to a sink. After
 * opening and configuring the node, the loop alternates between answering queued stills and taking
 * the newest filled buffer, which is converted, requeued and delivered as a copy. The descriptor,
 * format and mappings belong to the capture thread, while the still queue and the quit flag are
 * shared with callers. A node that is already configured has to be released before it takes
 * another size. A device failure ends the loop, gives the node back, fails the waiting stills and
 * then tells the sink.
 */
#include "platform/media/capture/V4L2Stream.h"

#include "platform/media/capture/MJPEGToNV12.h"
#include "platform/media/capture/NV12ToBGRA.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/media/capture/V4L2CaptureDevice.h"
#include "platform/media/capture/V4L2DeviceCalls.h"
#include "platform/media/capture/YUYVToNV12.h"
#include "platform/runloop/Clock.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>

namespace platform {

namespace {

// Bounds how long a silent node can delay the loop's next look at quit_ and at the queued stills.
constexpr int kPollMilliseconds = 100;
// Frames tried for a still: a node often sends empty or broken frames right after it starts.
constexpr int kStillAttempts = 10;
constexpr std::int32_t kTimescale = 1'000'000'000;

// What errno says went wrong; a node that was unplugged answers ENODEV to everything.
CaptureError failure(const char* what, int code = CaptureError::DeviceNotAvailable)
{
    // Reads errno as it stands, so call this straight after the failed call, before anything else
    // can overwrite it.
    if (errno == ENODEV)
        return {CaptureError::DeviceWasDisconnected, "V4L2Stream: the camera was unplugged"};
    return {code, std::string("V4L2Stream: ") + what + ": " + std::strerror(errno)};
}

// Frames are stamped with the clock once converted, not with the driver's buffer time. A reading
// of 1.5 becomes 1500000000 over a timescale of 1000000000.
MediaTime nowTime() { return MediaTime::make(std::llround(Clock::current().now() * kTimescale), kTimescale); }

bool copyNV12(const std::uint8_t* data, std::size_t size, std::size_t bytesPerLine, PixelBuffer& destination)
{
    const int width = destination.width(), height = destination.height();
    const std::size_t chromaRows = std::size_t(height + 1) / 2;
    // Rejects short frames before any row is read. At 640x480 with 640 bytes per line the data
    // must hold 640 * (480 + 240) = 460800 bytes.
    if (bytesPerLine < std::size_t(width) || size < bytesPerLine * (std::size_t(height) + chromaRows))
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(destination.baseAddress(0) + y * destination.bytesPerRow(0), data + y * bytesPerLine, width);
    // The interleaved CbCr rows follow the last luma row directly and use the same line length.
    const std::uint8_t* chroma = data + bytesPerLine * height;
    for (std::size_t y = 0; y < chromaRows; ++y)
        std::memcpy(destination.baseAddress(1) + y * destination.bytesPerRow(1), chroma + y * bytesPerLine,
                    std::size_t(destination.planeWidth(1)) * 2);
    return true;
}

} // namespace

V4L2Stream::V4L2Stream(std::shared_ptr<V4L2CaptureDevice> device, CaptureStreamRequest request,
                       std::shared_ptr<CaptureStreamSink> sink)
    : device_(std::move(device)), request_(request), sink_(std::move(sink))
{
}

V4L2Stream::~V4L2Stream() { stop(); }

V4L2DeviceCalls& V4L2Stream::calls() const { return device_->calls(); }

void V4L2Stream::start()
{
    // A finished thread stays joinable until stop joins it, and quit_ is never cleared, so a
    // stream runs once at most.
    if (!thread_.joinable() && !quit_)
        thread_ = std::thread(&V4L2Stream::run, this);
}

void V4L2Stream::stop()
{
    quit_ = true;
    // A sink or still callback may call stop on the capture thread, where joining itself would
    // deadlock; the loop then ends when it next checks quit_.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    // A stream that was never started has no capture thread to answer its stills, so they are
    // failed here.
    failPendingStills("the camera stopped");
}

void V4L2Stream::captureStill(PixelFormat format, StillCompletion completion)
{
    {
        // The capture thread sets quit_ before it fails what is pending, so a request is either
        // taken or answered here.
        std::lock_guard lock(stillMutex_);
        if (!quit_) {
            stills_.push_back({format, std::move(completion)});
            return;
        }
    }
    // Answered on the caller's thread with the lock released, so the completion may call
    // captureStill again.
    CaptureError error{CaptureError::SessionNotRunning, "V4L2Stream: the camera is not running"};
    completion(nullptr, &error);
}

void V4L2Stream::run()
{
    CaptureError error;
    if (!openDevice(error) || !configure(request_.frameSize, error)) {
        finish("the camera did not start");
        sink_->streamDidFail(error);
        return;
    }
    sink_->streamDidStart();
    std::optional<CaptureError> failed;
    while (!quit_) {
        // Stills go first, so a request waits for at most the current frame or poll. They may
        // switch the node to another size and back, which is why no buffer is held across this
        // call.
        if ((failed = takeStills()))
            break;
        int index = nextFrame();
        if (index == -2) {
            failed = failure("the camera stopped delivering", CaptureError::MediaServicesFailed);
            break;
        }
        if (index < 0)
            continue;
        auto pixels = convert(index, size_, request_.pixelFormat);
        // The converted pixels are a copy, so the driver gets its buffer back before the sink
        // starts working on the frame.
        requeue(index);
        if (pixels)
            sink_->streamDidDeliver(SampleBuffer::video(std::move(pixels), nowTime()));
    }
    finish("the camera stopped");
    if (failed)
        sink_->streamDidFail(*failed);
}

void V4L2Stream::finish(const char* why)
{
    // Stopping and unmapping still need the descriptor, so this comes before the close.
    release();
    if (fd_ >= 0)
        calls().close(fd_);
    fd_ = -1;
    {
        std::lock_guard lock(stillMutex_);
        // Set under the lock captureStill holds while it checks and queues, so nothing can be
        // added after the queue is emptied below.
        quit_ = true;
    }
    failPendingStills(why);
}

bool V4L2Stream::openDevice(CaptureError& error)
{
    // O_NONBLOCK lets nextFrame drain the filled buffers until EAGAIN instead of blocking on the
    // dequeue.
    int fd = calls().open(device_->path(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = failure("cannot open the camera");
        if (errno == EACCES || errno == EPERM)
            error.code = CaptureError::NotAuthorized;
        return false;
    }
    fd_ = calls().adoptForStreaming(fd);
    if (fd_ < 0) {
        error = failure("libv4l2 refused the camera");
        // fd_ is negative here, so finish would not close the node; the original descriptor has to
        // be closed now.
        calls().close(fd);
        return false;
    }
    return true;
}

// Sets format, rate and buffers in that order, then starts streaming. Drivers refuse a new format
// while buffers are allocated, so release must come first on a node already set up. On failure the
// work done so far stays in place for release to undo.
bool V4L2Stream::configure(PixelSize size, CaptureError& error)
{
    fourcc_ = device_->formatFor(size, request_.frameRate);
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = std::uint32_t(size.width);
    format.fmt.pix.height = std::uint32_t(size.height);
    format.fmt.pix.pixelformat = fourcc_;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    if (!fourcc_) {
        error = {CaptureError::FormatUnsupported, "V4L2Stream: the camera lists no usable format of that size"};
        return false;
    }
    if (calls().request(fd_, VIDIOC_S_FMT, &format) < 0) {
        error = failure("the camera refused the format", CaptureError::FormatUnsupported);
        return false;
    }
    // The driver may adjust what it was asked for; what it answers is what arrives.
    fourcc_ = format.fmt.pix.pixelformat;
    size_ = {int(format.fmt.pix.width), int(format.fmt.pix.height)};
    // A driver may leave the line length at 0, and then rows are taken as tightly packed: 640
    // pixels make 1280 bytes in YUYV and 640 in NV12. MJPEG conversion does not use the value.
    bytesPerLine_ = format.fmt.pix.bytesperline ? format.fmt.pix.bytesperline
                                                : std::size_t(size_.width) * (fourcc_ == V4L2_PIX_FMT_YUYV ? 2 : 1);
    if (size_.width <= 0 || size_.height <= 0 || size_.width > PixelBuffer::kMaxDimension ||
        size_.height > PixelBuffer::kMaxDimension) {
        error = {CaptureError::FormatUnsupported, "V4L2Stream: the camera answered an unusable size"};
        return false;
    }

    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The interval is one over a whole number of frames, so 29.97 is requested as 1/30.
    rate.parm.capture.timeperframe = {1, std::uint32_t(std::lround(request_.frameRate))};
    calls().request(fd_, VIDIOC_S_PARM, &rate); // a node without rate control keeps its own

    v4l2_requestbuffers buffers{};
    buffers.count = kBufferCount;
    buffers.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffers.memory = V4L2_MEMORY_MMAP;
    if (calls().request(fd_, VIDIOC_REQBUFS, &buffers) < 0 || buffers.count == 0) {
        error = failure("the camera has no buffers");
        return false;
    }
    // The driver may grant a different number of buffers than asked for, so its answer sets the
    // loop. Mapping in index order makes the driver's buffer index valid for mappings_ and
    // bytesUsed_ too.
    for (std::uint32_t i = 0; i < buffers.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (calls().request(fd_, VIDIOC_QUERYBUF, &buffer) < 0) {
            error = failure("cannot query a buffer");
            return false;
        }
        void* start = calls().mmap(buffer.length, PROT_READ | PROT_WRITE, fd_, buffer.m.offset);
        if (start == MAP_FAILED) {
            error = failure("cannot map a buffer");
            return false;
        }
        // Recorded before queueing, so that release unmaps this buffer even when queueing it
        // fails.
        mappings_.push_back({start, buffer.length});
        bytesUsed_.push_back(0);
        if (calls().request(fd_, VIDIOC_QBUF, &buffer) < 0) {
            error = failure("cannot queue a buffer");
            return false;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (calls().request(fd_, VIDIOC_STREAMON, &type) < 0) {
        error = failure("the camera does not stream");
        return false;
    }
    return true;
}

void V4L2Stream::release()
{
    if (fd_ < 0)
        return;
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Streaming stops first so that the driver no longer fills the buffers, and they are unmapped
    // before the request for zero buffers frees them, since a driver may answer EBUSY while one is
    // mapped.
    calls().request(fd_, VIDIOC_STREAMOFF, &type);
    for (auto& mapping : mappings_)
        calls().munmap(mapping.start, mapping.length);
    mappings_.clear();
    bytesUsed_.clear();
    v4l2_requestbuffers none{};
    none.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    none.memory = V4L2_MEMORY_MMAP;
    calls().request(fd_, VIDIOC_REQBUFS, &none);
}

int V4L2Stream::nextFrame()
{
    short events = 0;
    int ready = calls().poll(fd_, POLLIN, events, kPollMilliseconds);
    if (ready < 0)
        return errno == EINTR ? -1 : -2;
    if (ready == 0)
        return -1;
    int newest = -1;
    // Drains what is filled and keeps the last. With buffers 0 and 1 waiting, 0 is taken, then 1
    // is taken and 0 requeued, and the EAGAIN that follows returns 1. The caller owns that buffer
    // until it requeues it.
    for (;;) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (calls().request(fd_, VIDIOC_DQBUF, &buffer) < 0) {
            const int error = errno;
            // An error the poll reported with nothing to take would wake every poll at once.
            if (error == EAGAIN && (newest >= 0 || !(events & (POLLERR | POLLHUP | POLLNVAL))))
                return newest;
            if (newest >= 0)
                requeue(newest);
            // Requeueing may have changed errno, which the caller turns into its error.
            errno = error;
            return -2;
        }
        if (buffer.index >= mappings_.size())
            continue;
        if (newest >= 0)
            requeue(newest);
        if (buffer.flags & V4L2_BUF_FLAG_ERROR) {
            requeue(int(buffer.index));
            // The earlier candidate is already back with the driver, so its index must not be
            // returned.
            newest = -1;
            continue;
        }
        newest = int(buffer.index);
        // Clamped to the mapping, so the converters are never told of more bytes than are mapped.
        bytesUsed_[newest] = std::min<std::uint32_t>(buffer.bytesused, std::uint32_t(mappings_[newest].length));
    }
}

void V4L2Stream::requeue(int index)
{
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = std::uint32_t(index);
    calls().request(fd_, VIDIOC_QBUF, &buffer);
}

std::shared_ptr<PixelBuffer> V4L2Stream::convert(int index, PixelSize size, PixelFormat format)
{
    // BGRA is made in two steps, through a temporary video-range NV12 buffer; the NV12 formats are
    // written directly.
    const PixelFormat planar = format == PixelFormat::BGRA ? PixelFormat::NV12VideoRange : format;
    auto pixels = PixelBuffer::create(planar, size.width, size.height);
    if (!pixels)
        return nullptr;
    const auto* data = static_cast<const std::uint8_t*>(mappings_[index].start);
    const std::size_t used = bytesUsed_[index];
    bool converted = false;
    switch (fourcc_) {
    case V4L2_PIX_FMT_YUYV: converted = convertYUYVToNV12(data, used, bytesPerLine_, size.width, size.height, *pixels); break;
    case V4L2_PIX_FMT_MJPEG: converted = convertMJPEGToNV12(data, used, *pixels); break;
    case V4L2_PIX_FMT_NV12: converted = copyNV12(data, used, bytesPerLine_, *pixels); break;
    default: break;
    }
    // Null means an undecodable frame or a pixel format not handled above. The live loop skips
    // such a frame, and a still tries the next one.
    if (!converted)
        return nullptr;
    pixels->setYCbCrMatrix(YCbCrMatrix::ITU_R_601);
    if (format != PixelFormat::BGRA)
        return pixels;
    auto bgra = PixelBuffer::create(PixelFormat::BGRA, size.width, size.height);
    return bgra && convertNV12ToBGRA(*pixels, *bgra) ? bgra : nullptr;
}

std::optional<CaptureError> V4L2Stream::takeStills()
{
    std::deque<StillRequest> requests;
    {
        std::lock_guard lock(stillMutex_);
        // Takes the whole queue at once so that completions run without the lock; requests
        // arriving meanwhile wait for the next round.
        requests.swap(stills_);
    }
    if (requests.empty())
        return std::nullopt;
    const PixelSize preview = size_;
    const PixelSize still = device_->stillImageSize();
    CaptureError error;
    bool ready = true;
    if (still != size_) {
        release();
        ready = configure(still, error);
    }
    // Timeouts and failed dequeues use up attempts too, so a silent node holds this loop for about
    // 10 * 100 ms, one second.
    for (int attempt = 0; ready && attempt < kStillAttempts && !requests.empty(); ++attempt) {
        int index = nextFrame();
        if (index < 0)
            continue;
        // One frame can answer several requests, each converted to its own format. A failed
        // conversion leaves that request and those behind it for the next frame.
        while (!requests.empty()) {
            auto pixels = convert(index, size_, requests.front().format);
            if (!pixels)
                break;
            requests.front().completion(SampleBuffer::video(std::move(pixels), nowTime()), nullptr);
            requests.pop_front();
        }
        requeue(index);
    }
    for (auto& request : requests) {
        CaptureError failed{CaptureError::StillCaptureFailed, "V4L2Stream: no usable frame for a still"};
        request.completion(nullptr, &failed);
    }
    // A failed switch may have left the node half configured with size_ unchanged, so comparing
    // sizes is not enough.
    if (size_ != preview || !ready) {
        release();
        if (!configure(preview, error))
            return error;
    }
    return std::nullopt;
}

void V4L2Stream::failPendingStills(const char* why)
{
    std::deque<StillRequest> requests;
    {
        std::lock_guard lock(stillMutex_);
        // Swapping under the lock hands each request to one caller, so it is answered once even if
        // stop and finish both get here.
        requests.swap(stills_);
    }
    for (auto& request : requests) {
        CaptureError error{CaptureError::StillCaptureFailed, std::string("V4L2Stream: ") + why};
        request.completion(nullptr, &error);
    }
}

} // namespace platform
