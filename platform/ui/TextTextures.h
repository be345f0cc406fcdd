#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace platform {

// Lines of interface text rasterised into textures at the pixel size they are drawn at, so that
// text is sharp at every size, from a button title to the self-timer's digits. A texture is
// white with the glyph coverage as alpha (drawn tinted with the text colour) and holds the line
// box with `margin` pixels around it, for glyphs that reach past their advances. One not drawn
// for a while is released. Needs the GL lock, in the context the textures belong to.
class TextTextures {
public:
    struct Line {
        unsigned texture = 0;  // 0: nothing to draw
        int width = 0, height = 0;
        int margin = 0;
    };

    TextTextures() = default;
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The texture of one line of `fontName` at `pixelSize` pixels, made at its first use.
    const Line& line(std::string_view text, std::string_view fontName, float pixelSize, std::uint64_t frame);
    // Releases the textures not drawn in the last `idleFrames` frames before `frame`.
    void releaseIdle(std::uint64_t frame, std::uint64_t idleFrames);
    void releaseAll();
    std::size_t count() const { return lines_.size(); }

private:
    struct Entry {
        Line line;
        std::uint64_t lastUsed = 0;
    };
    // Sizes are kept to a quarter pixel, so that a size computed slightly differently each frame
    // does not make a new texture every frame.
    using Key = std::tuple<std::string, std::string, int>;

    static Line rasterise(std::string_view text, std::string_view fontName, float pixelSize);

    std::map<Key, Entry> lines_;
};

} // namespace platform
