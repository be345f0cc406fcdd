#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform {

enum class PixelFormat {
    NV12VideoRange, // "420v": a luma plane (16-235) and an interleaved CbCr plane (16-240) at half size
    NV12FullRange,  // "420f": the same planes with samples over 0-255
    BGRA,           // one plane of four bytes per pixel: blue, green, red, alpha
};

// The four-character code the formats are known by.
std::string_view pixelFormatCode(PixelFormat format);

// The colour matrix a YCbCr frame was made with; None when the frame does not say.
enum class YCbCrMatrix { None, ITU_R_601, ITU_R_709 };

// A frame in CPU memory. NV12 has two planes, BGRA one. Rows may be padded beyond the visible
// width, so always step by bytesPerRow(). Odd sizes round the chroma plane up.
class PixelBuffer {
public:
    static constexpr int kMaxDimension = 16384;

    // nullptr for an empty or oversized picture. `rowPadding` bytes are added to every row.
    static std::shared_ptr<PixelBuffer> create(PixelFormat format, int width, int height, int rowPadding = 0);

    PixelFormat format() const { return format_; }
    bool isPlanar() const { return format_ != PixelFormat::BGRA; }
    bool isFullRange() const { return format_ == PixelFormat::NV12FullRange; }
    int width() const { return width_; }
    int height() const { return height_; }

    int planeCount() const { return int(planes_.size()); }
    // Out-of-range planes answer 0 / nullptr.
    int planeWidth(int plane) const;
    int planeHeight(int plane) const;
    int bytesPerPixel(int plane) const;
    std::size_t bytesPerRow(int plane) const;
    std::uint8_t* baseAddress(int plane);
    const std::uint8_t* baseAddress(int plane) const;

    // Guards the pixels while the CPU or an upload reads or writes them.
    void lockBaseAddress() { mutex_.lock(); }
    void unlockBaseAddress() { mutex_.unlock(); }

    YCbCrMatrix ycbcrMatrix() const { return matrix_; }
    void setYCbCrMatrix(YCbCrMatrix matrix) { matrix_ = matrix; }

    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

private:
    struct Plane {
        int width = 0, height = 0, bytesPerPixel = 1;
        std::size_t bytesPerRow = 0;
        std::size_t offset = 0;
    };
    struct Tag {};

public:
    PixelBuffer(Tag, PixelFormat format, int width, int height, int rowPadding);

private:
    const Plane* plane(int index) const;

    PixelFormat format_;
    int width_, height_;
    YCbCrMatrix matrix_ = YCbCrMatrix::None;
    std::vector<Plane> planes_;
    std::vector<std::uint8_t> storage_;
    std::recursive_mutex mutex_;
};

} // namespace platform
