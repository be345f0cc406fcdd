#include "capture/writers/PictureThumbnail.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "capture/writers/PictureWriter.h"
#include "platform/media/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

// Where the block under one thumbnail pixel starts and ends along one side of the picture.
struct BlockSpan {
    int first;
    int end;
};

std::vector<BlockSpan> blockSpans(int from, int to) {
    std::vector<BlockSpan> spans(std::size_t(std::max(to, 0)));
    const auto blockStart = [&](int index) { return int(std::int64_t(index) * from / to); };
    for (int i = 0; i < to; ++i) {
        const int first = blockStart(i);
        spans[std::size_t(i)] = {first, std::max(first + 1, blockStart(i + 1))};
    }
    return spans;
}

// A block is read on a grid of at most about three by three pixels, so the thumbnail costs a small
// part of the picture's compression. Rounded up: a block of 3.7 pixels read at every pixel would
// cost as much as the compression.
int gridStep(int from, int to) { return std::max(1, (from + 3 * to - 1) / (3 * to)); }

int samplesIn(const BlockSpan& span, int step) { return (span.end - span.first + step - 1) / step; }

// Written straight to its path, not flushed to the disk: a thumbnail lost to a power cut only
// means the album shows the picture itself.
bool writeThumbnailFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    std::error_code error;
    fs::remove(path, error);
    return false;
}

} // namespace

platform::Image reducedForThumbnail(const platform::Image& picture, int width, int height) {
    platform::Image reduced = platform::Image::blank(width, height);
    if (reduced.isEmpty() || picture.isEmpty()) return reduced;
    // The blocks' columns are the same on every row: worked out once, not per pixel.
    const std::vector<BlockSpan> columns = blockSpans(picture.width, width);
    const std::vector<BlockSpan> rows = blockSpans(picture.height, height);
    const int stepX = gridStep(picture.width, width);
    const int stepY = gridStep(picture.height, height);
    // A block's sums two channels to a word, 16 bits each: red and blue, green (and alpha, unused).
    // A block reads at most a few dozen pixels, far below the 257 that would overflow a channel.
    std::vector<std::uint32_t> sums(std::size_t(width) * 2);
    for (int v = 0; v < height; ++v) {
        std::fill(sums.begin(), sums.end(), 0u);
        const BlockSpan& row = rows[std::size_t(v)];
        for (int y = row.first; y < row.end; y += stepY) {
            const std::uint8_t* line = picture.pixel(0, y);
            std::uint32_t* sum = sums.data();
            for (const BlockSpan& column : columns) {
                std::uint32_t redBlue = 0, green = 0;
                for (int x = column.first; x < column.end; x += stepX) {
                    std::uint32_t rgba;
                    std::memcpy(&rgba, line + std::size_t(x) * 4, 4);
                    redBlue += rgba & 0x00FF00FFu;
                    green += (rgba >> 8) & 0x00FF00FFu;
                }
                sum[0] += redBlue;
                sum[1] += green;
                sum += 2;
            }
        }
        const int rowSamples = samplesIn(row, stepY);
        std::uint8_t* out = reduced.pixel(0, v);
        const std::uint32_t* sum = sums.data();
        for (const BlockSpan& column : columns) {
            // One reciprocal rather than a division per channel, rounded to the nearest.
            const float scale = 1.0f / float(rowSamples * samplesIn(column, stepX));
            const auto mean = [scale](std::uint32_t total) { return std::uint8_t(float(total) * scale + 0.5f); };
            out[0] = mean(sum[0] & 0xFFFFu);
            out[1] = mean(sum[1] & 0xFFFFu);
            out[2] = mean(sum[0] >> 16);
            out[3] = 255;
            out += 4;
            sum += 2;
        }
    }
    return reduced;
}

bool writePictureThumbnail(const platform::Image& picture, platform::Size size, const fs::path& path) {
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0 || picture.isEmpty()) return false;
    const platform::Image thumbnail = reducedForThumbnail(picture, w, h);
    const auto bytes = platform::ImageCodec::encodeJpeg(thumbnail, PictureWriter::thumbnailQuality);
    return bytes && writeThumbnailFile(path, *bytes);
}

// What one thumbnail needs, and who makes it: the maker's thread or the waiter, whichever takes it first.
struct PictureThumbnailMaker::Work {
    Work(const platform::Image& picture, platform::Size size, fs::path path)
        : picture(picture), size(size), path(std::move(path)) {}

    const platform::Image& picture;
    platform::Size size;
    fs::path path;
    std::atomic<bool> taken{false};
    std::promise<bool> written;

    bool take() { return !taken.exchange(true, std::memory_order_acq_rel); }
    bool make() const { return writePictureThumbnail(picture, size, path); }
};

PictureThumbnailMaker::Job& PictureThumbnailMaker::Job::operator=(Job&& other) noexcept {
    if (this != &other) {
        wait();
        work_ = std::move(other.work_);
        written_ = std::move(other.written_);
        result_ = other.result_;
        madeByWaiter_ = other.madeByWaiter_;
    }
    return *this;
}

bool PictureThumbnailMaker::Job::wait() {
    if (!work_) return result_;
    if (work_->take()) {
        result_ = work_->make();
        madeByWaiter_ = true;
    } else {
        result_ = written_.get();
    }
    work_.reset();
    return result_;
}

PictureThumbnailMaker::PictureThumbnailMaker() : queue_("Picture Thumbnail Queue") {}

PictureThumbnailMaker::Job PictureThumbnailMaker::make(const platform::Image& picture, platform::Size size,
                                                      fs::path path) {
    Job job;
    job.work_ = std::make_shared<Work>(picture, size, std::move(path));
    job.written_ = job.work_->written.get_future();
    // Once the waiter has taken the work, the picture may be gone: only the flag is looked at.
    queue_.async([work = job.work_] {
        if (work->take()) work->written.set_value(work->make());
    });
    return job;
}

PictureThumbnailMaker& PictureThumbnailMaker::shared() {
    static PictureThumbnailMaker maker;
    return maker;
}
