/*
 * Lays the planes of a frame out in one byte vector and describes each by an offset into it. The
 * constructor fills both vectors and nothing resizes them later, so base addresses stay good for
 * the life of the buffer. The per-plane accessors go through plane(), whose null for a bad index
 * becomes their 0 or nullptr.
 */
#include "platform/media/capture/PixelBuffer.h"

namespace platform {

std::string_view pixelFormatCode(PixelFormat format)
{
    switch (format) {
    case PixelFormat::NV12VideoRange: return "420v";
    case PixelFormat::NV12FullRange: return "420f";
    case PixelFormat::BGRA: return "BGRA";
    }
    return "????";
}

std::shared_ptr<PixelBuffer> PixelBuffer::create(PixelFormat format, int width, int height, int rowPadding)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension || rowPadding < 0 ||
        rowPadding > 4096)
        return nullptr;
    return std::make_shared<PixelBuffer>(Tag{}, format, width, height, rowPadding);
}

PixelBuffer::PixelBuffer(Tag, PixelFormat format, int width, int height, int rowPadding)
    : format_(format), width_(width), height_(height)
{
    // The offset is taken before the storage grows, so a plane starts where the previous one
    // ended; growing may move the bytes, so a pointer kept here would go stale. A 5x3 NV12 frame
    // without padding gets 15 luma bytes, then a 3x2 chroma plane at offset 15 with 6 bytes per
    // row.
    auto addPlane = [&](int w, int h, int bytesPerPixel) {
        Plane plane{w, h, bytesPerPixel, std::size_t(w) * bytesPerPixel + rowPadding, storage_.size()};
        storage_.resize(storage_.size() + plane.bytesPerRow * h);
        planes_.push_back(plane);
    };
    if (isPlanar()) {
        addPlane(width, height, 1);
        addPlane((width + 1) / 2, (height + 1) / 2, 2);
    } else {
        addPlane(width, height, 4);
    }
}

const PixelBuffer::Plane* PixelBuffer::plane(int index) const
{
    return index >= 0 && index < int(planes_.size()) ? &planes_[index] : nullptr;
}

int PixelBuffer::planeWidth(int index) const { return plane(index) ? plane(index)->width : 0; }
int PixelBuffer::planeHeight(int index) const { return plane(index) ? plane(index)->height : 0; }
int PixelBuffer::bytesPerPixel(int index) const { return plane(index) ? plane(index)->bytesPerPixel : 0; }
std::size_t PixelBuffer::bytesPerRow(int index) const { return plane(index) ? plane(index)->bytesPerRow : 0; }

std::uint8_t* PixelBuffer::baseAddress(int index)
{
    return plane(index) ? storage_.data() + plane(index)->offset : nullptr;
}

const std::uint8_t* PixelBuffer::baseAddress(int index) const
{
    return plane(index) ? storage_.data() + plane(index)->offset : nullptr;
}

} // namespace platform
