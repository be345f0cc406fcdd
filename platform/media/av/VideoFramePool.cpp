/*
 * Hands out picture buffers and takes them back through the deleter of the shared_ptr each one
 * leaves in. Idle frames wait on a shelf that the pool owns and the deleters hold only weakly, so
 * a frame may outlive its pool. The shelf's mutex guards the idle list.
 */
#include "platform/media/av/VideoFramePool.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

struct VideoFramePool::Shelf {
    std::mutex mutex;
    std::vector<std::unique_ptr<VideoFrame>> idle;
    std::size_t maxIdle = 4;
};

VideoFramePool::VideoFramePool(int width, int height, VideoFrame::Format format, int maxIdleFrames)
    : width_(width), height_(height), format_(format), shelf_(std::make_shared<Shelf>()) {
    // A limit of 0 or -3 becomes 1, so a negative int never turns into a huge size_t.
    shelf_->maxIdle = std::size_t(maxIdleFrames > 0 ? maxIdleFrames : 1);
}

VideoFramePool::~VideoFramePool() = default;

std::shared_ptr<VideoFrame> VideoFramePool::frame() {
    std::unique_ptr<VideoFrame> taken;
    {
        std::lock_guard lock(shelf_->mutex);
        if (!shelf_->idle.empty()) {
            taken = std::move(shelf_->idle.back());
            shelf_->idle.pop_back();
        }
    }
    if (!taken) taken = std::make_unique<VideoFrame>(width_, height_, format_);
    std::weak_ptr<Shelf> home = shelf_;
    return std::shared_ptr<VideoFrame>(taken.release(), [home](VideoFrame* frame) {
        std::unique_ptr<VideoFrame> owned(frame);
        if (auto shelf = home.lock()) {
            std::lock_guard lock(shelf->mutex);
            // When the shelf is full, `owned` keeps the frame and frees it after the lock is
            // released.
            if (shelf->idle.size() < shelf->maxIdle) shelf->idle.push_back(std::move(owned));
        }
    });
}

void VideoFramePool::fill(int count) {
    const std::size_t wanted = std::min(std::size_t(std::max(count, 0)), shelf_->maxIdle);
    for (;;) {
        {
            std::lock_guard lock(shelf_->mutex);
            if (shelf_->idle.size() >= wanted) return;
        }
        // Made outside the lock: a frame of a large movie takes a while to allocate and clear.
        auto frame = std::make_unique<VideoFrame>(width_, height_, format_);
        std::lock_guard lock(shelf_->mutex);
        // Checked again, since frames may have come back while this one was being made.
        if (shelf_->idle.size() >= wanted) return;
        shelf_->idle.push_back(std::move(frame));
    }
}

int VideoFramePool::idleFrameCount() const {
    std::lock_guard lock(shelf_->mutex);
    return int(shelf_->idle.size());
}

} // namespace platform
