/*
 * Turns a string into an alpha texture in two stages: the load only posts work to the main thread,
 * which measures the text, rasterises it into the pixel buffer, uploads it and ends the load.
 * Until then the base class stays in its loading state, so flush leaves the texture alone.
 */
#include "engine/render/TextTexture.h"

#include <GLES2/gl2.h>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFunctions.h"
#include "platform/media/TextRasterizer.h"
#include "platform/runloop/RunLoop.h"

TextTexture::TextTexture()
{
    // A synchronous texture would answer loaded as soon as performLoad returned, before the main
    // thread had drawn.
    setSynchronous(false);
}

std::shared_ptr<TextTexture> TextTexture::textTexture()
{
    auto texture = std::make_shared<TextTexture>();
    if (auto cache = TextureCache::theCache())
        cache->add(texture);
    return texture;
}

std::string TextTexture::string() const
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    return string_;
}

void TextTexture::setString(std::string string)
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    string_ = std::move(string);
}

void TextTexture::performLoad()
{
    // The captured pointer keeps the texture alive until the main thread runs the block; without a
    // shared owner the text is drawn at once on this thread.
    auto self = std::static_pointer_cast<TextTexture>(weak_from_this().lock());
    if (!self) {
        generateText();
        return;
    }
    platform::dispatchAsyncMain([self] { self->generateText(); });
}

void TextTexture::generateText()
{
    const std::string text = string();
    auto& rasterizer = platform::TextRasterizer::shared();
    const platform::Size size = rasterizer.measure(text, fontName, fontSize);
    // Truncation can cut a fraction: a width of 37.6 gives w = 37, and the draw offset (37 - 37.6)
    // / 2 = -0.3 spreads the loss over both sides.
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    std::vector<std::uint8_t>& buffer = mutableData();
    {
        std::lock_guard<std::recursive_mutex> lock(textureLock());
        buffer.assign(static_cast<std::size_t>(w) * h, 0);
        rasterizer.draw(text, fontName, fontSize, buffer.data(), w, h, w, (w - size.width) / 2,
                        (h - size.height) / 2, true);
    }
    {
        GLScope gl(*this);
        std::lock_guard<std::recursive_mutex> lock(textureLock());
        glActiveTexture(GL_TEXTURE1);
        if (glName() == 0)
            setGLName(createGLTexture());
        glBindTexture(GL_TEXTURE_2D, glName());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Rows are packed at w bytes; with GL's default alignment of 4, a width of 37 would be
        // read as 40 bytes a row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     buffer.empty() ? nullptr : buffer.data());
        buffer.clear();
        buffer.shrink_to_fit();
    }
    setUploadedSize(w, h);
    if (w != 0 && h != 0)
        setAspectRatio(static_cast<float>(h) / static_cast<float>(w));
    finishLoading(true);
}
