#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A four-byte-per-pixel picture in memory, rows top first. Frames from a pool go back to it when
// the last reference is dropped, so a writer or reader can hand them out without reallocating.
class VideoFrame {
public:
    enum class Format { BGRA, RGBA };

    VideoFrame(int width, int height, Format format);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerRow() const { return bytesPerRow_; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(bytesPerRow_); }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(bytesPerRow_); }

    // Seconds on the timeline of the movie the frame came from (the reader sets it).
    double presentationTime() const { return presentationTime_; }
    void setPresentationTime(double seconds) { presentationTime_ = seconds; }

private:
    int width_;
    int height_;
    Format format_;
    int bytesPerRow_;
    double presentationTime_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace platform
