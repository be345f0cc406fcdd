#pragma once

#include <memory>

#include "platform/media/av/VideoFrame.h"

namespace platform {

// Frames of one size and format, reused: a frame handed out returns to the pool when its last
// shared_ptr goes away (also after the pool itself is gone, when it is simply freed).
class VideoFramePool {
public:
    VideoFramePool(int width, int height, VideoFrame::Format format, int maxIdleFrames = 4);
    ~VideoFramePool();
    VideoFramePool(const VideoFramePool&) = delete;
    VideoFramePool& operator=(const VideoFramePool&) = delete;

    // A frame of the pool's size; its pixels are whatever the last user left in them.
    std::shared_ptr<VideoFrame> frame();
    // Makes frames ahead until `count` are idle (at most the pool's idle limit), so that taking
    // them later allocates nothing.
    void fill(int count);

    int width() const { return width_; }
    int height() const { return height_; }
    VideoFrame::Format format() const { return format_; }
    int idleFrameCount() const;

private:
    struct Shelf;
    int width_;
    int height_;
    VideoFrame::Format format_;
    std::shared_ptr<Shelf> shelf_;
};

} // namespace platform
