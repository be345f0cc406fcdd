#pragma once

#include "platform/media/capture/CaptureDeviceStream.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class PixelBuffer;
class V4L2CaptureDevice;
class V4L2DeviceCalls;

// Streams one V4L2 node on a capture thread of its own: a few memory-mapped buffers, and after
// every wake-up only the newest filled buffer is converted and delivered (older ones go straight
// back to the driver), so a slow receiver never builds a backlog. A still switches the node to
// its largest size for one frame and back.
class V4L2Stream final : public CaptureDeviceStream {
public:
    static constexpr int kBufferCount = 3;

    V4L2Stream(std::shared_ptr<V4L2CaptureDevice> device, CaptureStreamRequest request,
               std::shared_ptr<CaptureStreamSink> sink);
    ~V4L2Stream() override;

    void start() override;
    void stop() override;
    void captureStill(PixelFormat format, StillCompletion completion) override;

private:
    struct Mapping {
        void* start = nullptr;
        std::size_t length = 0;
    };
    struct StillRequest {
        PixelFormat format;
        StillCompletion completion;
    };

    void run();
    // Gives the node back and fails the stills still waiting; nothing is taken afterwards.
    void finish(const char* why);
    V4L2DeviceCalls& calls() const;
    bool openDevice(CaptureError& error);
    bool configure(PixelSize size, CaptureError& error);
    void release();
    // Waits for the next frame; answers the newest filled buffer's index, -1 when none came in
    // time, or -2 when the device failed (errno says why).
    int nextFrame();
    std::shared_ptr<PixelBuffer> convert(int index, PixelSize size, PixelFormat format);
    void requeue(int index);
    // Answers an error when the node could not go back to the live size.
    std::optional<CaptureError> takeStills();
    void failPendingStills(const char* why);

    std::shared_ptr<V4L2CaptureDevice> device_;
    CaptureStreamRequest request_;
    std::shared_ptr<CaptureStreamSink> sink_;

    int fd_ = -1;
    std::uint32_t fourcc_ = 0;
    PixelSize size_;
    std::size_t bytesPerLine_ = 0;
    std::vector<Mapping> mappings_;
    std::vector<std::uint32_t> bytesUsed_;

    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::mutex stillMutex_;
    std::deque<StillRequest> stills_;
};

} // namespace platform
