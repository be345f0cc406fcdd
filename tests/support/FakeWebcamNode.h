#pragma once

#include "tests/support/FakeWebcam.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct v4l2_buffer;
struct v4l2_capability;
struct v4l2_control;
struct v4l2_fmtdesc;
struct v4l2_format;
struct v4l2_pix_format;
struct v4l2_frmivalenum;
struct v4l2_frmsizeenum;
struct v4l2_queryctrl;
struct v4l2_querymenu;
struct v4l2_requestbuffers;
struct v4l2_streamparm;

// One node of a simulated webcam as its driver (uvcvideo) keeps it: the format and rate set, the
// controls, and the streaming buffers that one descriptor asked for. FakeWebcams calls it under
// its own lock.
class FakeWebcamNode {
public:
    struct Format {
        std::uint32_t fourcc = 0;
        int width = 0, height = 0;
        int framesPerSecond = 0;
    };
    using Memory = std::vector<std::uint8_t>;

    FakeWebcamNode(std::string path, FakeWebcam webcam, bool metadata);

    const std::string& path() const { return path_; }
    const FakeWebcam& webcam() const { return webcam_; }
    bool isGone() const { return gone_; }
    void unplug() { gone_ = true; }

    // Answers one V4L2 request made through descriptor `fd`: 0, or -1 with errno set.
    int answer(int fd, unsigned long request, void* argument);
    // The buffers a descriptor asked for go with it.
    void descriptorClosed(int fd);
    // The memory of the buffer mapped at `offset`, or nullptr.
    std::shared_ptr<Memory> bufferAt(std::int64_t offset, std::size_t length) const;

    bool isStreaming() const { return streaming_; }
    bool hasQueuedBuffer() const { return !queued_.empty(); }
    bool hasFilledBuffer() const { return !filled_.empty(); }
    // Fills the oldest queued buffer with the next frame.
    void fillNextFrame();
    std::uint32_t framesSent() const { return nextFrame_; }

    Format format() const { return {mode_.fourcc, mode_.width, mode_.height, framesPerSecond_}; }
    const std::vector<Format>& formatsSet() const { return formatsSet_; }
    std::optional<int> control(std::uint32_t id) const;

    // The pollers waiting on the node, and how often one began to wait.
    int pollers = 0;
    std::uint64_t pollWaits = 0;

private:
    enum class BufferState { Dequeued, Queued, Filled };
    struct Layout {
        std::size_t bytesPerLine = 0, sizeImage = 0;
    };
    struct Buffer {
        std::shared_ptr<Memory> memory;
        BufferState state = BufferState::Dequeued;
        std::uint32_t bytesUsed = 0, sequence = 0;
    };

    std::vector<std::uint32_t> formats() const;
    std::optional<FakeWebcam::Mode> findMode(std::uint32_t fourcc, int width, int height) const;
    FakeWebcam::Mode nearestMode(std::uint32_t fourcc, int width, int height) const;
    Layout layoutOf(const FakeWebcam::Mode& mode) const;
    void setMode(const FakeWebcam::Mode& mode);
    void describe(const FakeWebcam::Mode& mode, v4l2_pix_format& pix) const;
    void stopStreaming();
    void freeBuffers();
    bool isCaptureType(std::uint32_t type) const;
    // 0 when `fd` owns the buffers, else -1 with errno set.
    int ownsBuffers(int fd) const;

    int queryCapability(v4l2_capability& capability) const;
    int enumerateFormat(v4l2_fmtdesc& description) const;
    int enumerateFrameSize(v4l2_frmsizeenum& size) const;
    int enumerateFrameInterval(v4l2_frmivalenum& interval) const;
    int currentFormat(v4l2_format& format) const;
    int negotiateFormat(v4l2_format& format, bool set);
    int streamParameters(v4l2_streamparm& parameters, bool set);
    int requestBuffers(int fd, v4l2_requestbuffers& request);
    int handleBuffer(int fd, unsigned long request, v4l2_buffer& buffer);
    int switchStreaming(int fd, std::uint32_t type, bool on);
    int queryControl(v4l2_queryctrl& query) const;
    int queryMenu(v4l2_querymenu& menu) const;
    int accessControl(v4l2_control& control, bool set);

    std::string path_;
    FakeWebcam webcam_;
    bool metadata_;
    bool gone_ = false;

    FakeWebcam::Mode mode_;
    int framesPerSecond_ = 0;
    Layout layout_;
    std::vector<Format> formatsSet_;

    std::vector<Buffer> buffers_;
    std::size_t bufferLength_ = 0;
    int bufferOwner_ = -1;
    std::deque<int> queued_, filled_;
    bool streaming_ = false;
    std::uint32_t nextFrame_ = 0, sequence_ = 0;

    std::map<std::uint32_t, int> controls_;
};
