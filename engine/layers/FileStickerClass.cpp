/*
 * Turns an argument of a file name and an optional width into a texture sticker, choosing between
 * a colour and alpha pair and a single picture by the name alone.
 */
#include "engine/layers/FileStickerClass.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/render/TextureFile.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(FileStickerClass, TextureStickerClass);

namespace {

// The width after the comma, when it reads as a positive number.
std::optional<float> widthField(const std::string& arg, std::size_t comma) {
    if (comma == std::string::npos) return std::nullopt;
    float width = 0;
    const char* first = arg.data() + comma + 1;
    const char* last = arg.data() + arg.size();
    // Text after the number is ignored, but a space before it makes the parse fail: ",0.3x" gives
    // 0.3, while ", 0.3" and ",-1" give none.
    if (std::from_chars(first, last, width).ec != std::errc() || !(width > 0) || !std::isfinite(width))
        return std::nullopt;
    return width;
}

} // namespace

void FileStickerClass::setupWithArg(const std::string& arg) {
    setup();
    const std::size_t comma = arg.find(',');
    // Without a comma the length is npos, so the whole argument is the name.
    name_ = arg.substr(0, comma);
    if (name_.find("-rgb") != std::string::npos) {
        // One object serves as both the menu thumbnail and the full texture.
        auto pair = ThumbnailTexture::textureWithThumbnailAndSeparateAlpha(name_);
        setThumbnailTexture(pair);
        setTexture(pair);
    } else {
        setTexture(TextureFile::cachedTextureFile(name_));
    }
    setFlipX(1);
    setDefaultWidth(widthField(arg, comma).value_or(0.5f));
}
