#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"

namespace platform {

struct Image;

enum class SceneTextAlignment { Left, Center, Right };
enum class SceneVerticalTextAlignment { Top, Center, Bottom };

// A GL texture of the framework. Pixel rows are stored top first, so texture coordinate t = 0 is
// the picture's top edge. `contentSize` is the part of the pixels that holds the picture (a text
// texture's box inside its power-of-two bitmap). Made, used and released under the GL lock.
class SceneTexture {
public:
    enum class Format { Rgba8888, LuminanceAlpha88 };

    // The picture of a bundle file, decoded once and shared: the cache keeps every texture it has
    // made until removeAllCachedTextures. nullptr with the file and the reason in `error` (and
    // on the standard error) when the file is missing or does not decode.
    static std::shared_ptr<SceneTexture> cachedTexture(std::string_view bundleName, std::string* error = nullptr);
    static void removeAllCachedTextures();

    static std::shared_ptr<SceneTexture> withImage(const Image& image);
    // Raw pixels of the given format, rows top first.
    static std::shared_ptr<SceneTexture> withData(const std::uint8_t* pixels, Format format, int pixelsWide,
                                                  int pixelsHigh, Size contentSize);
    // One line of white text (see SceneTextBitmap) in luminance-alpha pixels with the box as
    // content size. The alignments and the line-break mode are accepted for the callers' sake;
    // the text is always one line from the left. nullptr when the box cannot be drawn.
    static std::shared_ptr<SceneTexture> withString(std::string_view utf8, Size dimensions,
                                                    SceneTextAlignment hAlignment,
                                                    SceneVerticalTextAlignment vAlignment, int lineBreakMode,
                                                    std::string_view fontName, float fontSize);
    static std::shared_ptr<SceneTexture> withString(std::string_view utf8, Size dimensions,
                                                    SceneTextAlignment hAlignment,
                                                    SceneVerticalTextAlignment vAlignment,
                                                    std::string_view fontName, float fontSize)
    {
        return withString(utf8, dimensions, hAlignment, vAlignment, 0, fontName, fontSize);
    }

    ~SceneTexture();
    SceneTexture(const SceneTexture&) = delete;
    SceneTexture& operator=(const SceneTexture&) = delete;

    // Linear filtering (smooth when scaled), or nearest.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isLinear() const { return linear_; }

    unsigned name() const { return name_; }
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    Size contentSize() const { return contentSize_; }
    Format format() const { return format_; }
    // Binds the texture on the framework's unit (1) and leaves that unit active.
    void bind() const;

private:
    SceneTexture() = default;
    void setFilter(int filter);

    unsigned name_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    Size contentSize_;
    Format format_ = Format::Rgba8888;
    bool linear_ = false;
};

} // namespace platform
