/*
 * Keeps a cache of rasterised lines keyed by text, font and rounded size. A lookup makes the
 * texture if needed and stamps it with the frame, and releaseIdle later drops entries by that
 * stamp.
 */
#include "platform/ui/TextTextures.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

#include "platform/gl/RGBATexture.h"
#include "platform/media/TextRasterizer.h"

namespace platform {

const TextTextures::Line& TextTextures::line(std::string_view text, std::string_view fontName, float pixelSize,
                                             std::uint64_t frame) {
    // 17.1 becomes 68 quarters and is rasterised at 17.0; 17.2 becomes 69, at 17.25.
    const int quarters = int(std::lround(pixelSize * 4));
    Key key{std::string(text), std::string(fontName), quarters};
    auto found = lines_.find(key);
    // A line that cannot be drawn is kept too, with texture 0, so it is not tried again on each
    // frame. The returned reference holds until its entry is released.
    if (found == lines_.end())
        found = lines_.emplace(std::move(key), Entry{rasterise(text, fontName, float(quarters) / 4), 0}).first;
    found->second.lastUsed = frame;
    return found->second.line;
}

TextTextures::Line TextTextures::rasterise(std::string_view text, std::string_view fontName, float pixelSize) {
    Line line;
    if (text.empty() || pixelSize <= 0) return line;
    auto& rasterizer = TextRasterizer::shared();
    const Size box = rasterizer.measure(text, fontName, pixelSize);
    if (box.width <= 0 || box.height <= 0) return line;
    // Overhangs of italics and of glyphs such as "j" stay well within a fifth of the size.
    line.margin = int(std::ceil(pixelSize * 0.2f)) + 1;
    // At size 17 the margin is 4 + 1 = 5, so a box 100.3 wide needs 101 + 10 = 111 pixels.
    line.width = int(std::ceil(box.width)) + 2 * line.margin;
    line.height = int(std::ceil(box.height)) + 2 * line.margin;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (line.width > maxSize || line.height > maxSize) return {};

    std::vector<std::uint8_t> coverage(std::size_t(line.width) * std::size_t(line.height), 0);
    rasterizer.draw(text, fontName, pixelSize, coverage.data(), line.width, line.height, line.width,
                    float(line.margin), float(line.margin));
    // Everything starts at 255, which gives the white; only the alpha bytes are then replaced.
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];

    line.texture = makeRGBATexture(line.width, line.height, rgba.data());
    return line;
}

// With 120 idle frames, a line last used in frame 100 stays through frame 220 and goes in 221. GL
// ignores the deletion of texture 0.
void TextTextures::releaseIdle(std::uint64_t frame, std::uint64_t idleFrames) {
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame - it->second.lastUsed > idleFrames) {
            glDeleteTextures(1, &it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

// No destructor deletes the textures, so this must run while their context is current.
void TextTextures::releaseAll() {
    for (auto& [key, entry] : lines_) glDeleteTextures(1, &entry.line.texture);
    lines_.clear();
}

} // namespace platform
