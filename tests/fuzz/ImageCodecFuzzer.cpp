// Pictures from outside: the album, the photo library, user stickers and backgrounds. Decoded by
// their bytes as the program does, full size and at the thumbnails' fitted size; a GIF also frame
// by frame with its delays, as animated stickers play it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/media/AnimatedImage.h"
#include "platform/media/ImageCodec.h"

namespace {

constexpr std::size_t framesPlayed = 8;

void playFrames(std::span<const std::uint8_t> bytes)
{
    auto animation = platform::AnimatedImage::decode(bytes, platform::defaultImagePixelLimit);
    if (!animation)
        return;
    for (std::size_t index = 0; index < animation->frameCount() && index < framesPlayed; ++index) {
        (void)animation->frameDelay(index);
        (void)animation->frame(index);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error, warning;
    (void)platform::ImageCodec::decode(bytes, {}, &error, &warning);
    platform::DecodeOptions thumbnail;
    thumbnail.fitSide = 256;
    (void)platform::ImageCodec::decode(bytes, thumbnail, &error, &warning);
    if (platform::ImageCodec::detectFormat(bytes) == platform::ImageFormat::Gif)
        playFrames(bytes);
    return 0;
}
