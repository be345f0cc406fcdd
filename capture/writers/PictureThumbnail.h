#pragma once

#include <filesystem>
#include <atomic>
#include <future>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/media/Image.h"
#include "platform/runloop/SerialQueue.h"

// The thumbnail itself: each of its pixels the mean of the picture's block under it, opaque.
platform::Image reducedForThumbnail(const platform::Image& picture, int width, int height);

// The picture's thumbnail of `size` written as JPEG to `path`; false when it could not be (a
// missing thumbnail only means the album shows the picture itself).
bool writePictureThumbnail(const platform::Image& picture, platform::Size size, const std::filesystem::path& path);

// Makes the pictures' thumbnails beside their compression, on one thread that lives as long as the
// maker: a thread made for every picture costs its start-up each time. A thumbnail that thread
// has not begun by the time it is waited for is made by the waiting thread itself, so a busy
// machine that gives the maker's thread no time costs the picture the thumbnail's own work, never
// a wait for the thread's turn. Going away, the maker first finishes the thumbnails asked of it.
class PictureThumbnailMaker {
    struct Work;

public:
    // One thumbnail on its way. It reads the picture until it is written, so it is waited for
    // before the picture goes: wait() does it, and so does letting the job go.
    class Job {
    public:
        Job() = default;
        Job(Job&&) = default;
        Job& operator=(Job&& other) noexcept;
        ~Job() { wait(); }
        // True when the thumbnail was written; false when it could not be, or for an empty job.
        bool wait();
        // Whether the waiting thread made the thumbnail itself (for tests).
        bool madeByWaiter() const { return madeByWaiter_; }

    private:
        friend class PictureThumbnailMaker;
        std::shared_ptr<Work> work_;
        std::future<bool> written_;
        bool result_ = false;
        bool madeByWaiter_ = false;
    };

    PictureThumbnailMaker();
    ~PictureThumbnailMaker() = default;

    // Starts the thumbnail of `picture`, which must stay as it is until the job is waited for.
    Job make(const platform::Image& picture, platform::Size size, std::filesystem::path path);

    // The maker the picture writers share.
    static PictureThumbnailMaker& shared();
    // The maker's thread, for tests that keep it busy.
    platform::SerialQueue& queue() { return queue_; }

private:
    platform::SerialQueue queue_;
};
