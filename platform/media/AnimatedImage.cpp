/*
 * Decodes a GIF from memory into indexed frames and composes them onto an RGBA canvas on demand.
 * decode() walks the file's records once; a graphics control extension sets the delay, disposal
 * and transparency of the image after it. frame() then plays forward: it disposes of the last
 * drawn frame, draws the next and answers the canvas once the wanted index is reached. The canvas,
 * the saved pixels and composed_ carry over between calls and are guarded by mutex_, while the
 * frame list stays fixed after decode().
 */
#include "platform/media/AnimatedImage.h"

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

namespace platform {
namespace {

// A file with more frames than this is treated as damaged past that point.
constexpr std::size_t maxFrames = 10000;

// A read position over borrowed bytes, which must outlive the giflib handle. offset never passes
// size.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

// Near the end it hands over what is left, so 10 bytes asked with 3 remaining gives 3. giflib
// takes a short count as a failed read, which is how a file cut short shows itself.
int readFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t available = reader->size - reader->offset;
    const std::size_t count = std::min(available, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

// Closes the giflib handle on each way out of decode().
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Needs frame.indices sized to width x height beforehand. Interlaced rows arrive in four passes
// and are stored at their final place: for a height of 10 the order is 0, 8, then 4, then 2, 6,
// then 1, 3, 5, 7, 9.
bool readIndices(GifFileType* gif, AnimatedImage::Frame& frame, bool interlaced)
{
    const int width = frame.width;
    if (!interlaced)
        return DGifGetLine(gif, frame.indices.data(), width * frame.height) == GIF_OK;
    static constexpr int starts[] = {0, 4, 2, 1};
    static constexpr int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < frame.height; y += steps[pass]) {
            if (DGifGetLine(gif, frame.indices.data() + static_cast<std::size_t>(y) * width, width) != GIF_OK)
                return false;
        }
    }
    return true;
}

// Copies the colours because giflib owns the map and frees it. Without a map the palette stays
// empty, and drawFrame() paints such a frame black.
void copyPalette(const ColorMapObject* map, std::vector<std::uint8_t>& palette)
{
    palette.clear();
    if (map == nullptr || map->Colors == nullptr)
        return;
    for (int i = 0; i < map->ColorCount; ++i) {
        palette.push_back(map->Colors[i].Red);
        palette.push_back(map->Colors[i].Green);
        palette.push_back(map->Colors[i].Blue);
    }
}

} // namespace

std::shared_ptr<AnimatedImage> AnimatedImage::decode(std::span<const std::uint8_t> bytes, std::size_t pixelLimit,
                                                     std::string* error, bool firstFrameOnly)
{
    auto fail = [&](const std::string& message) -> std::shared_ptr<AnimatedImage> {
        if (error != nullptr)
            *error = "ImageCodec: " + message;
        return nullptr;
    };

    MemoryReader reader{bytes.data(), bytes.size(), 0};
    int openError = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &openError));
    if (!gif)
        return fail(std::string("cannot decode GIF: ") + GifErrorString(openError));

    // The first side is widened before multiplying, so the product is not computed in int; a
    // negative side counts as 0.
    const std::size_t canvasPixels = static_cast<std::size_t>(std::max(gif->SWidth, 0)) * std::max(gif->SHeight, 0);
    if (canvasPixels == 0)
        return fail("cannot decode GIF: empty canvas");
    if (canvasPixels > pixelLimit) {
        return fail("GIF of " + std::to_string(gif->SWidth) + " x " + std::to_string(gif->SHeight) +
                    " pixels exceeds the limit of " + std::to_string(pixelLimit) + " pixels");
    }

    std::shared_ptr<AnimatedImage> image(new AnimatedImage());
    image->width_ = gif->SWidth;
    image->height_ = gif->SHeight;

    // Settings for the next image only. They return to these defaults after each frame, so an
    // image without its own control block inherits nothing.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    std::size_t pixelsRead = 0;
    bool damaged = false;
    bool done = false;
    while (!done && !damaged) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        // An unreadable record ends the loop, and the frames read so far are kept.
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            break;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            // A break in these cases leaves only the switch; it is the damaged flag that ends the
            // loop.
            if (DGifGetImageDesc(gif.get()) != GIF_OK || image->frames_.size() >= maxFrames) {
                damaged = true;
                break;
            }
            const GifImageDesc& desc = gif->Image;
            const std::size_t pixels = static_cast<std::size_t>(std::max(desc.Width, 0)) * std::max(desc.Height, 0);
            // Checks the remaining budget before allocating: with a limit of 1000 and 900 pixels
            // read, a frame of 150 is refused. The min keeps the subtraction from wrapping below
            // zero.
            if (pixels == 0 || pixels > pixelLimit - std::min(pixelsRead, pixelLimit)) {
                damaged = true;
                break;
            }
            Frame frame;
            frame.left = desc.Left;
            frame.top = desc.Top;
            frame.width = desc.Width;
            frame.height = desc.Height;
            frame.transparentIndex = control.TransparentColor;
            frame.disposal = control.DisposalMode;
            // GIF counts delays in hundredths of a second, so 10 becomes 0.1.
            frame.delay = control.DelayTime / 100.0;
            copyPalette(desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap, frame.palette);
            frame.indices.assign(pixels, 0);
            if (!readIndices(gif.get(), frame, desc.Interlace)) {
                damaged = true;
                break;
            }
            pixelsRead += pixels;
            image->frames_.push_back(std::move(frame));
            control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
            done = firstFrameOnly;
            break;
        }
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.get(), &code, &extension) != GIF_OK) {
                damaged = true;
                break;
            }
            // extension[0] holds the block's length and the data starts at extension[1]; a control
            // block needs 4 bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && extension != nullptr && extension[0] >= 4)
                DGifExtensionToGCB(extension[0], extension + 1, &control);
            // The remaining sub-blocks must be read through to the null that ends them, or the
            // next record would not be found.
            while (extension != nullptr) {
                if (DGifGetExtensionNext(gif.get(), &extension) != GIF_OK) {
                    damaged = true;
                    break;
                }
            }
            break;
        }
        case TERMINATE_RECORD_TYPE:
            done = true;
            break;
        default:
            break;
        }
    }
    // Damage after at least one complete frame still counts as success.
    if (image->frames_.empty())
        return fail("cannot decode GIF: no complete frame");
    return image;
}

std::optional<double> AnimatedImage::frameDelay(std::size_t index) const
{
    if (index >= frames_.size())
        return std::nullopt;
    return frames_[index].delay;
}

std::optional<Image> AnimatedImage::frame(std::size_t index) const
{
    if (index >= frames_.size())
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    // The canvas can only move forward. With frame 5 composed, asking for 7 draws 6 and 7, asking
    // for 5 draws nothing, and asking for 3 starts again and draws 0 to 3.
    if (composed_ < 0 || static_cast<std::size_t>(composed_) > index) {
        resetCanvas();
    }
    while (composed_ < static_cast<std::ptrdiff_t>(index)) {
        // Disposal waits until the next frame is due, so the canvas answered for a frame still
        // shows it.
        if (composed_ >= 0)
            disposeFrame(static_cast<std::size_t>(composed_));
        ++composed_;
        drawFrame(static_cast<std::size_t>(composed_));
    }
    return canvas_;
}

void AnimatedImage::resetCanvas() const
{
    canvas_ = Image::blank(width_, height_);
    beforeLastFrame_.clear();
    composed_ = -1;
}

void AnimatedImage::drawFrame(std::size_t index) const
{
    const Frame& frame = frames_[index];
    // The copy has to be taken before drawing, since disposeFrame() puts it back.
    if (frame.disposal == DISPOSE_PREVIOUS)
        beforeLastFrame_ = canvas_.pixels;
    // Clips to the canvas, as a frame may reach past it: left 90 and width 20 on a canvas 100 wide
    // draws columns 90 to 99.
    const int x0 = std::max(frame.left, 0), x1 = std::min(frame.left + frame.width, width_);
    const int y0 = std::max(frame.top, 0), y1 = std::min(frame.top + frame.height, height_);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = frame.indices.data() + static_cast<std::size_t>(y - frame.top) * frame.width;
        for (int x = x0; x < x1; ++x) {
            const int colour = row[x - frame.left];
            if (colour == frame.transparentIndex)
                continue;
            std::uint8_t* out = canvas_.pixel(x, y);
            const std::size_t at = static_cast<std::size_t>(colour) * 3;
            // An index past the palette becomes opaque black. Four colours make 12 bytes, so index
            // 3 starts at 9 and fits, while index 4 starts at 12 and does not.
            if (at + 2 < frame.palette.size()) {
                out[0] = frame.palette[at];
                out[1] = frame.palette[at + 1];
                out[2] = frame.palette[at + 2];
            } else {
                out[0] = out[1] = out[2] = 0;
            }
            out[3] = 255;
        }
    }
}

void AnimatedImage::disposeFrame(std::size_t index) const
{
    const Frame& frame = frames_[index];
    if (frame.disposal == DISPOSE_PREVIOUS && beforeLastFrame_.size() == canvas_.pixels.size()) {
        canvas_.pixels = beforeLastFrame_;
        return;
    }
    // Other disposal modes leave the frame in place for the next one to draw over.
    if (frame.disposal != DISPOSE_BACKGROUND)
        return;
    const int x0 = std::max(frame.left, 0), x1 = std::min(frame.left + frame.width, width_);
    const int y0 = std::max(frame.top, 0), y1 = std::min(frame.top + frame.height, height_);
    // Without this, a frame wholly beside the canvas would give a negative width, which turns huge
    // as a size_t.
    if (x1 <= x0)
        return;
    // Clears to transparent, not to the background colour the file names.
    for (int y = y0; y < y1; ++y)
        std::memset(canvas_.pixel(x0, y), 0, static_cast<std::size_t>(x1 - x0) * 4);
}

} // namespace platform
